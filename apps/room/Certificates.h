#pragma once

#include <QString>

namespace roomhost {

// Where the quiz's certificates go. A room with a window prints them through the print dialog;
// a scripted or headless one writes PDF files into dataFolder (or a temporary folder), so that a
// run never prints or touches the learner's documents.
void setUpCertificates(bool scripted, const QString &dataFolder);

} // namespace roomhost
