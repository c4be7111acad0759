import QtQuick
import Lectern.Movie
import Lectern.Shell
import "qrc:/lectern/shell" as Shell

// The "courses" view: the learner's course list, its spinner and its offline alert.
View {
    id: view
    objectName: "courses"
    width: 1070; height: 650
    readonly property bool narrow: view.width < 600

    RectangleShape { width: view.width; height: view.height; fillColor: "#eef1f6" }
    Shell.Header { roomForBack: true; rightReserved: 104 }
    Shell.BackControl { }
    Shell.AccountControls { }

    View {
        id: card
        x: view.narrow ? 6 : 12; y: 64
        width: view.width - 2 * x; height: view.height - y - (view.narrow ? 6 : 12)
        Shell.Card { width: card.width; height: card.height }
        TextField {
            x: 16; y: 12; width: card.width - 32; height: 30
            fontFamily: "Arial"; fontSize: 21; bold: true; color: "#1d2b45"
            text: "My courses"
        }
        CoursesDatagrid {
            id: grid
            objectName: "coursesGrid"
            x: 8; y: 50; width: card.width - 16; height: card.height - 58
            clip: true
            TableView {
                objectName: "header"
                width: grid.width; height: 46
                interactive: false
                syncView: table; syncDirection: Qt.Horizontal
                model: grid.headerModel
                // A column title: Verdana 14 bold, in two lines where it must.
                delegate: View {
                    id: cell
                    required property int column
                    required property string display
                    implicitWidth: 100; implicitHeight: 46
                    RectangleShape { width: cell.width; height: cell.height; fillColor: "#e6ebf3" }
                    RectangleShape { y: cell.height - 1; width: cell.width; height: 1; fillColor: "#c9d1de" }
                    Text {
                        x: 6; width: cell.width - 12; height: cell.height
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: cell.column === 0 ? Text.AlignHCenter : Text.AlignLeft
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                        font.family: "Verdana"; font.pixelSize: 14; font.bold: true
                        color: "#1d2b45"
                        text: cell.display
                    }
                }
            }
            TableView {
                id: table
                objectName: "table"
                y: 46; width: grid.width; height: grid.height - 46
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                model: grid.model
                columnWidthProvider: function (column) { return grid.columnWidths[column] }
                // The whole width, which the table would otherwise guess from the columns laid
                // out so far (on a phone, short of the button column's end).
                contentWidth: grid.columnWidths.reduce(function (sum, width) { return sum + width }, 0)
                rowHeightProvider: function (row) { return 52 }
                // A cell: the row's text in Verdana 16 as plain text, in at most two lines cut short
                // with an ellipsis (the row number smaller where it must, to fit its narrow
                // column), or the launch button.
                delegate: View {
                    id: cell
                    required property int row
                    required property int column
                    required property string display
                    required property var rowData
                    implicitWidth: 100; implicitHeight: 52
                    RectangleShape {
                        width: cell.width; height: cell.height
                        fillColor: cell.row % 2 ? "#f6f8fb" : "#ffffff"
                    }
                    RectangleShape { y: cell.height - 1; width: cell.width; height: 1; fillColor: "#e3e8ef" }
                    Text {
                        visible: cell.column !== 5
                        x: cell.column === 0 ? 1 : 6; width: cell.width - 2 * x; height: cell.height
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: cell.column === 0 ? Text.AlignHCenter : Text.AlignLeft
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        fontSizeMode: cell.column === 0 ? Text.HorizontalFit : Text.FixedSize
                        minimumPixelSize: 8
                        font.family: "Verdana"; font.pixelSize: 16
                        color: "#1d2b45"
                        text: cell.column !== 5 ? cell.display : ""
                    }
                    Loader {
                        active: cell.column === 5
                        width: cell.width; height: cell.height
                        sourceComponent: View {
                            LaunchCell {
                                id: button
                                objectName: "launch" + (cell.row + 1)
                                rowData: cell.rowData
                                listData: ({ row: cell.row, column: cell.column, text: cell.display })
                                RectangleShape {
                                    width: button.width; height: button.height; radius: 8
                                    fillColor: "#2f6fed"
                                }
                                TextField {
                                    objectName: "label"
                                    x: 4; y: (button.height - 22) / 2; width: button.width - 8; height: 22
                                    fontFamily: "Arial"; fontSize: 15; bold: true; color: "#ffffff"
                                    align: TextField.AlignCenter
                                }
                            }
                        }
                    }
                }
            }
            // Where the list goes on, past the right or the bottom.
            RectangleShape {
                visible: table.visibleArea.widthRatio < 1
                x: table.visibleArea.xPosition * table.width; y: grid.height - 5
                width: table.visibleArea.widthRatio * table.width; height: 4; radius: 2
                fillColor: "#9aa6ba"
            }
            RectangleShape {
                visible: table.visibleArea.heightRatio < 1
                x: grid.width - 5; y: table.y + table.visibleArea.yPosition * table.height
                width: 4; height: table.visibleArea.heightRatio * table.height; radius: 2
                fillColor: "#9aa6ba"
            }
            TextField {
                objectName: "empty"
                visible: false
                x: 12; y: 70; width: grid.width - 24; autoSize: TextField.Left
                wordWrap: true; multiline: true
                fontFamily: "Verdana"; fontSize: 16; color: "#56617a"
                align: TextField.AlignCenter
                text: "You have no courses yet."
            }
        }
        CoursesSpinner {
            objectName: "spinner"
            x: (card.width - 56) / 2; y: Math.min(card.height / 2 - 28, 180)
            Shell.Spinner { }
        }
        CoursesOfflineAlert {
            id: alert
            objectName: "offline_alert"
            accessibleName: "Try loading the course list again"
            width: Math.min(card.width - 24, 440); height: alertColumn.height + 32
            // Below the grid's titles, and no lower than the list's first rows.
            x: (card.width - width) / 2; y: Math.max(grid.y + 54, Math.min((card.height - height) / 2, 140))
            RectangleShape {
                width: alert.width; height: alert.height; radius: 12
                fillColor: "#fff3d6"; lineColor: "#e7b84a"; lineWidth: 1
                shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
                shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.2; shadow.color: "#0b1220"
            }
            Image {
                x: 16; y: 18; width: 28; height: 28
                source: "icons/offline.svg"; sourceSize: Qt.size(28, 28)
            }
            Column {
                id: alertColumn
                x: 56; y: 16; width: alert.width - 72; spacing: 12
                TextField {
                    objectName: "message"
                    width: alertColumn.width; autoSize: TextField.Left
                    wordWrap: true; multiline: true
                    fontFamily: "Arial"; fontSize: 16; color: "#7a5800"
                    text: "Your courses could not be loaded. Check the connection and try again."
                }
                View {
                    width: 140; height: 40
                    Shell.ButtonFace { text: "Try again" }
                }
            }
        }
    }
}
