import QtQuick

// Course content gets this module in place of Qt's: it keeps the module installed for QtQml's
// own import and offers no WorkerScript.
Item { }
