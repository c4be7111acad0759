#pragma once

#include "course/BaseXMLData.h"

namespace course {

// The `scorm` section.
class ScormXMLData : public BaseXMLData
{
public:
    using BaseXMLData::BaseXMLData;

    // The course name the quiz report uses (`course_name`).
    QString getCourseName() const { return getString("course_name"); }
    // Menu position, counted from 1, from which a screen completes the course; 0: every screen.
    qint32 getFinishScreen() const { return getInt("screen_scorm_finish"); }
};

} // namespace course
