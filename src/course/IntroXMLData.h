#pragma once

#include "course/BaseXMLData.h"

namespace course {

// The four texts of the course's own loading screen; empty when absent.
struct LoadingScreenConfig
{
    QString text1;
    QString text2;
    QString image1;
    QString image2;
};

// The `introduction` section.
class IntroXMLData : public BaseXMLData
{
public:
    using BaseXMLData::BaseXMLData;

    // Play the intro movie first: the flag `show_intro`, found anywhere inside the section.
    bool showIntro() const;
    // Whether any of the four loading keys is present with a non-empty text.
    bool isLoadingScreenConfigured() const;
    LoadingScreenConfig getLoadingScreenConfig() const;
};

} // namespace course
