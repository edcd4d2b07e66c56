// SPDX-License-Identifier: MIT
#pragma once

// The Unit2 unit: the about box.

#include "tkqt/Controls.h"
#include "tkqt/Forms.h"
#include "tkqt/Services.h"

#include <string>

namespace kelvor {

// The web address behind the home page text, and the mail link with its subject.
std::string HomePageUrl();
std::string MailUrl();

class TForm2 : public tkqt::TForm {
public:
    explicit TForm2(tk::TComponent* owner, tkqt::LinkOpener opener = tkqt::OpenLink);
    ~TForm2() override;

    // Components, in declaration order.
    tkqt::TPanel& About_Panel;
    tkqt::TStaticText& StaticText1;
    tkqt::TStaticText& StaticText2;
    tkqt::TStaticText& StaticText3;
    tkqt::TStaticText& StaticText4;
    tkqt::TStaticText& StaticText5;
    tkqt::TStaticText& StaticText6;
    tkqt::TButton& Button1;
    tkqt::TImage& Image1;
    tkqt::TBevel& Bevel1;

    void Button1Click(tk::TComponent& Sender);
    void StaticText4Click(tk::TComponent& Sender);
    void StaticText6Click(tk::TComponent& Sender);

private:
    tkqt::LinkOpener opener_;
};

} // namespace kelvor
