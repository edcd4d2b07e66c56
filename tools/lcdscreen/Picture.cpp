#include "Picture.h"

#include "Errors.h"
#include "Text.h"
#include "lcd/LCDScreen.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lcdscreen {

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw OutputError("cannot write " + Shown(path) + ": " + why);
}

// The permission bits a newly created file gets, as open() would give them.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        CannotWrite(path, std::strerror(errno));
    const auto failWith = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        CannotWrite(path, std::strerror(error));
    };
    if (::fchmod(fd, NewFileMode()) != 0)
        failWith(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        CannotWrite(path, std::strerror(error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        CannotWrite(path, std::strerror(error));
    }
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    if (EndsWithNoCase(path, ".png"))
        return PictureFormat::Png;
    if (EndsWithNoCase(path, ".ppm"))
        return PictureFormat::Ppm;
    return std::nullopt;
}

Picture PictureOf(const lcd::TLCDScreen& screen) {
    Picture picture;
    if (!screen.Visible()) {
        picture.Width = std::max(screen.Width(), 0);
        picture.Height = std::max(screen.Height(), 0);
        const tk::TColor rgb = tk::ColorToRGB(screen.Color());
        picture.Rgb.reserve(static_cast<std::size_t>(picture.Width) *
                            static_cast<std::size_t>(picture.Height) * 3);
        for (int i = 0; i < picture.Width * picture.Height; ++i) {
            picture.Rgb.push_back(tk::GetRValue(rgb));
            picture.Rgb.push_back(tk::GetGValue(rgb));
            picture.Rgb.push_back(tk::GetBValue(rgb));
        }
        return picture;
    }
    const tk::TBitmap& surface = screen.Surface();
    picture.Width = surface.Width();
    picture.Height = surface.Height();
    picture.Rgb.reserve(surface.Pixels().size() * 3);
    for (const tk::Pixel p : surface.Pixels()) {
        picture.Rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        picture.Rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        picture.Rgb.push_back(static_cast<std::uint8_t>(p));
    }
    return picture;
}

std::vector<std::uint8_t> EncodePpm(const Picture& picture) {
    const std::string header =
        "P6\n" + std::to_string(picture.Width) + " " + std::to_string(picture.Height) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), picture.Rgb.begin(), picture.Rgb.end());
    return out;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call only measures.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.Rgb.data(), 0, nullptr))
        throw OutputError(std::string("cannot encode the PNG picture: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.Rgb.data(), 0, nullptr))
        throw OutputError(std::string("cannot encode the PNG picture: ") + image.message);
    out.resize(size);
    return out;
}

void WritePicture(const std::string& path, PictureFormat format, const Picture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0)
        CannotWrite(path, "the picture has no pixels (" + std::to_string(picture.Width) + " by " +
                              std::to_string(picture.Height) + ")");
    WriteFileAtomically(path, format == PictureFormat::Png ? EncodePng(picture) : EncodePpm(picture));
}

} // namespace lcdscreen
