#include "media/Alerts.h"
#include "media/Alert.h"

#include "platform/RichText.h"

namespace media {

Alert *Alerts::XMLLoadError(const QString &text)
{
    return Alert::show(XML_LOAD_ERROR_TITLE, platform::RichText::escape(text));
}

Alert *Alerts::SCORMLoadError()
{
    return Alert::show(SCORM_LOAD_ERROR_TITLE, SCORM_LOAD_ERROR_TEXT);
}

void Alerts::withdrawSCORMLoadError()
{
    Alert *alert = Alert::instance();
    if (Alert::isShowing() && !alert->isClosing()
        && alert->titlePlainText() == SCORM_LOAD_ERROR_TITLE
        && alert->bodyPlainText() == SCORM_LOAD_ERROR_TEXT)
        alert->closeClickHandler();
}

} // namespace media
