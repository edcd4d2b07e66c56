// SPDX-License-Identifier: MIT
#include "Widgets.h"
#include "tkqt/Controls.h"

#include <QLabel>
#include <algorithm>

namespace tkqt {

// --- TImage
// -------------------------------------------------------------------------------------------------

TImage::TImage(tk::TComponent* owner) : TControl(owner, std::make_unique<ClickLabel>()) {
    // The constructor hands TControl a ClickLabel, so this downcast holds.
    auto& label = static_cast<ClickLabel&>(Label());
    label.Clicked = [this] {
        Click();
    };
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel& TImage::Label() const {
    return static_cast<QLabel&>(*Widget());
}

void TImage::SetPicture(const QIcon& icon) {
    picture_ = icon;
    const QList<QSize> sizes = icon.availableSizes();
    // An icon that reports no sizes empties the label, though picture_ still keeps the icon.
    if (sizes.isEmpty()) {
        Label().clear();
        return;
    }
    // The largest area wins: 32x32 (1024) beats 16x16 (256), and of equal areas the first listed
    // is taken.
    const QSize natural = *std::max_element(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    Label().setPixmap(icon.pixmap(natural));
}

} // namespace tkqt
