import QtQuick
import Lectern.Movie
import Lectern.Room
import Lectern.Media
import "qrc:/lectern/media" as MediaLayouts
import Lectern.Widgets

// The room's layout: the scene of 1070 x 650 with the screens in the middle, the top bar with
// the section banner and the controls, and the progress bar at the bottom.
Room {
    id: room
    width: 1070
    height: 650

    // On a phone: the backdrop of the controls' dock beside or below the scene, in window units
    // (placed at run time); below a portrait scene it asks to turn the device.
    View {
        objectName: "dock"
        visible: false
        RectangleShape { objectName: "plate"; fillColor: "#1d2b45" }
        TextField {
            objectName: "turnHint"
            height: 40
            multiline: true; wordWrap: true
            align: TextField.AlignCenter
            fontFamily: "Arial"; fontSize: 15; color: "#dfe6f2"
            text: "Turn your device sideways for a larger view"
        }
    }

    RectangleShape {
        objectName: "backdrop"
        width: 1070; height: 650
        fillColor: "#eef1f6"
    }

    BackgroundImages { objectName: "backgroundImages"; width: 1070; height: 650 }

    // Bottom bar, under the screens: the next button floats over its top edge.
    RectangleShape {
        objectName: "bottomBar"
        y: 600; width: 1070; height: 50
        fillColor: "#ffffff"
        RectangleShape { width: 1070; height: 1; fillColor: "#dde2ea" }
    }

    ScreenLayer { objectName: "screenNavigator" }

    // The screen video on a card as large as its picture.
    View { objectName: "videoScreen"; x: 300; y: 350; visible: false
        RectangleShape {
            x: -4; y: -4
            width: screenVideo.width + 8
            height: screenVideo.height + 8 + (seekBar.visible ? seekBar.height + 8 : 0)
            radius: 6
            fillColor: "#ffffff"
            shadow.enabled: true; shadow.distance: 3; shadow.angle: 90
            shadow.blurX: 10; shadow.blurY: 10; shadow.alpha: 0.3; shadow.color: "#0b1220"
        }
        MediaLayouts.VideoPlayer { id: screenVideo; objectName: "videoPlayer" }
        // Elapsed time, the track that seeks where it is pressed, and the length.
        SeekBar {
            id: seekBar
            objectName: "seekBar"
            width: 320; height: 28
            accessibleName: "Video position"
            TextField {
                objectName: "elapsed"
                y: 5; width: 44; height: 18
                align: TextField.AlignRight
                fontFamily: "Arial"; fontSize: 12; bold: true; color: "#1d2b45"
            }
            RectangleShape { objectName: "track"; y: 10; width: 200; height: 8; radius: 4; fillColor: "#c9d2e0" }
            RectangleShape { objectName: "fill"; y: 10; width: 0; height: 8; radius: 4; fillColor: "#2f6fed" }
            EllipseShape {
                objectName: "thumb"
                y: 6; width: 16; height: 16
                fillColor: "#ffffff"; lineColor: "#2f6fed"; lineWidth: 2
            }
            TextField {
                objectName: "total"
                y: 5; width: 44; height: 18
                fontFamily: "Arial"; fontSize: 12; bold: true; color: "#1d2b45"
            }
        }
    }
    MediaLayouts.Narrator { objectName: "narrator"; x: 850; y: 430; opacity: 0 }
    // Shown where a presenter would stand while a voice without one speaks.
    View {
        objectName: "voiceSign"
        width: 150; height: 40
        visible: false
        accessibleName: "Narration playing"
        RectangleShape {
            width: 150; height: 40; radius: 20
            fillColor: "#1d2b45"
            shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
            shadow.blurX: 8; shadow.blurY: 8; shadow.alpha: 0.3; shadow.color: "#0b1220"
        }
        Image { x: 12; y: 9; source: "icons/narrator-on.svg"; sourceSize: Qt.size(22, 22) }
        TextField {
            x: 40; y: 10; width: 70; height: 20
            fontFamily: "Arial"; fontSize: 13; bold: true; color: "#ffffff"
            text: "Narration"
        }
        // Three bars that rise and fall while the voice speaks.
        Repeater {
            model: 3
            RectangleShape {
                id: bar
                required property int index
                x: 116 + index * 8; width: 4; radius: 2
                height: 8; y: 20 - height / 2
                fillColor: "#7fb3ff"
                SequentialAnimation on height {
                    running: bar.visible
                    loops: Animation.Infinite
                    PauseAnimation { duration: bar.index * 120 }
                    NumberAnimation { from: 6; to: 18; duration: 300 }
                    NumberAnimation { from: 18; to: 6; duration: 300 }
                }
            }
        }
    }

    // Top bar.
    RectangleShape {
        objectName: "topBar"
        width: 1070; height: 56
        fillColor: "#1d2b45"
        shadow.enabled: true; shadow.distance: 2; shadow.angle: 90
        shadow.blurX: 6; shadow.blurY: 6; shadow.alpha: 0.35; shadow.color: "#0b1220"
    }
    SectionTitle {
        objectName: "sectionTitle"
        x: 20; y: 10
        width: 380; height: 36
        RectangleShape { objectName: "bg"; width: 380; height: 36; radius: 18; fillColor: "#2f6fed" }
        TextField {
            objectName: "titleField"
            x: 18; y: 7; width: 344; height: 24
            fontFamily: "Arial"; fontSize: 15; bold: true; color: "#ffffff"
            text: ""
        }
    }
    // Shown while tracked progress waits for a server that could not be reached; it sits in
    // the top bar, clear of the module end panel in the bottom right corner.
    RectangleShape {
        objectName: "offlineDataAlert"
        x: 410; y: 15; width: 222; height: 26; radius: 13
        fillColor: "#fff3d6"; lineColor: "#e7b84a"; lineWidth: 1
        TextField {
            x: 10; y: 5; width: 206; height: 18
            fontFamily: "Arial"; fontSize: 11; color: "#7a5800"
            text: "Offline: progress will be sent later"
        }
    }
    RoomButton { objectName: "HelpBtn"; x: 642; y: 8; icon: "icons/help.svg"; accessibleName: "Help"; tabIndex: 10 }
    RoomButton { objectName: "PrintableDocumentsBtn"; x: 690; y: 8; icon: "icons/documents.svg"; accessibleName: "Printable documents"; tabIndex: 11 }
    RoomButton { objectName: "GlossaryBtn"; x: 738; y: 8; icon: "icons/glossary.svg"; accessibleName: "Glossary"; tabIndex: 12 }
    RoomButton { objectName: "RefreshBtn"; x: 786; y: 8; icon: "icons/refresh.svg"; accessibleName: "Start this screen again"; tabIndex: 13 }
    // Captions of the narration and the screen video: frame 1 off, frame 2 on.
    MovieClip {
        id: captionsBtn
        objectName: "captionsBtn"
        accessibleName: "Captions"; tabIndex: 14
        x: 834; y: 8; width: 40; height: 40
        totalFrames: 2
        visible: false
        FrameScript { frame: 1; onEntered: captionsBtn.stop() }
        RectangleShape {
            Frames.from: 1; Frames.to: 1
            width: 40; height: 40; radius: 20; fillColor: "#2b3b5e"
            Image { anchors.centerIn: parent; source: "icons/captions.svg"; sourceSize: Qt.size(22, 22) }
        }
        RectangleShape {
            Frames.from: 2; Frames.to: 2
            width: 40; height: 40; radius: 20; fillColor: "#2f6fed"
            Image { anchors.centerIn: parent; source: "icons/captions.svg"; sourceSize: Qt.size(22, 22) }
        }
    }
    // Pausing the narration and going on from there: frame 1 pause, frame 2 continue.
    MovieClip {
        id: pauseNarrator
        objectName: "pauseNarrator"
        accessibleName: "Pause narration"; tabIndex: 15
        x: 882; y: 8; width: 40; height: 40
        totalFrames: 2
        visible: false
        FrameScript { frame: 1; onEntered: pauseNarrator.stop() }
        RectangleShape {
            Frames.from: 1; Frames.to: 1
            width: 40; height: 40; radius: 20; fillColor: "#2b3b5e"
            Image { anchors.centerIn: parent; source: "icons/pause.svg"; sourceSize: Qt.size(22, 22) }
        }
        RectangleShape {
            Frames.from: 2; Frames.to: 2
            width: 40; height: 40; radius: 20; fillColor: "#2f6fed"
            Image { anchors.centerIn: parent; source: "icons/play.svg"; sourceSize: Qt.size(22, 22) }
        }
    }
    // Frame 1: the narrator speaks; frame 2: it is silent.
    MovieClip {
        id: toggleNarrator
        objectName: "toggleNarrator"
        accessibleName: "Narrator on or off"; tabIndex: 16
        x: 930; y: 8; width: 40; height: 40
        totalFrames: 2
        FrameScript { frame: 1; onEntered: toggleNarrator.stop() }
        RectangleShape {
            Frames.from: 1; Frames.to: 1
            width: 40; height: 40; radius: 20; fillColor: "#2b3b5e"
            Image { anchors.centerIn: parent; source: "icons/narrator-on.svg"; sourceSize: Qt.size(22, 22) }
        }
        RectangleShape {
            Frames.from: 2; Frames.to: 2
            width: 40; height: 40; radius: 20; fillColor: "#56617a"
            Image { anchors.centerIn: parent; source: "icons/narrator-off.svg"; sourceSize: Qt.size(22, 22) }
        }
    }
    RoomButton { objectName: "HomeBtn"; x: 1010; y: 8; icon: "icons/home.svg"; accessibleName: "Leave the course"; tabIndex: 17 }

    View {
        objectName: "progress"
        x: 24; y: 617; width: 440; height: 18
        RectangleShape { objectName: "track"; y: 5; width: 160; height: 8; radius: 4; fillColor: "#dde2ea" }
        RectangleShape {
            objectName: "p"
            property real scaleX: 0
            y: 5; width: 160; height: 8; radius: 4
            fillColor: "#2f6fed"
            transform: Scale { xScale: Math.max(0.0001, p.scaleX) }
            id: p
        }
        TextField {
            objectName: "txt"
            x: 170; y: -1; width: 48; height: 20
            fontFamily: "Arial"; fontSize: 12; bold: true; color: "#1d2b45"
            text: "0%"
        }
        // Where the learner is: "Screen n of m", and the step on a stepping screen.
        TextField {
            objectName: "count"
            x: 218; y: -1; width: 222; height: 20
            fontFamily: "Arial"; fontSize: 12; color: "#1d2b45"
        }
    }
    Variables {
        objectName: "variables"
        x: 470; y: 610; width: 420; height: 32
        TextField {
            objectName: "txt"
            y: 7; width: 420; height: 20
            fontFamily: "Arial"; fontSize: 11; color: "#56617a"
        }
    }
    // Captions of the narration or the screen video, along the scene's bottom edge above the
    // bottom bar; the band grows upwards with the lines of the cue.
    Captions {
        objectName: "captions"
        x: 150; y: 500; width: 700; height: 92
        RectangleShape { objectName: "bg"; y: 52; width: 700; height: 40; radius: 10; fillColor: "#e60b1220" }
        TextField {
            objectName: "txt"
            x: 16; y: 60; width: 668; height: 24
            align: TextField.AlignCenter
            fontFamily: "Arial"; fontSize: 16; bold: true; color: "#ffffff"
        }
    }

    // The quick menu's button: frame "off" while the grid is closed, "on" while it is open.
    MovieClip {
        id: fastMenuBtn
        objectName: "fastMenuBtn"
        x: 1024; y: 605; width: 40; height: 40
        accessibleName: "All screens"; tabIndex: 95
        totalFrames: 2
        labels: [ FrameLabel { name: "off"; frame: 1 }, FrameLabel { name: "on"; frame: 2 } ]
        FrameScript { frame: 1; onEntered: fastMenuBtn.stop() }
        RoomButton { Frames.from: 1; Frames.to: 1; icon: "icons/grid.svg" }
        MovieButton {
            Frames.from: 2; Frames.to: 2
            width: 40; height: 40
            RectangleShape {
                objectName: "up"
                width: 40; height: 40; radius: 20
                fillColor: "#2f6fed"
                Image { anchors.centerIn: parent; source: "icons/grid.svg"; sourceSize: Qt.size(22, 22) }
            }
        }
    }

    Background { objectName: "background"; width: 1070; height: 650 }

    // Shown when the course completes: a tab that rises at the bottom right and unrolls upwards
    // with its message while the pointer rests on it. The box leaves room below and to the right
    // of the card, where the room's placement rules put those margins, so that the tab stands
    // clear above the next button.
    ModuleEndPanel {
        objectName: "moduleEnd"
        width: 320; height: 230
        DropDownPanel {
            objectName: "endPanel"
            width: 300; height: 120
            RectangleShape {
                objectName: "bg"
                width: 300; height: 120; radius: 12
                fillColor: "#ffffff"; lineColor: "#c9d2e0"; lineWidth: 1
            }
            RectangleShape {
                objectName: "strip"
                width: 300; height: 22; radius: 11
                fillColor: "#1d2b45"
                RectangleShape { y: 11; width: 300; height: 11; fillColor: "#1d2b45" }
            }
            EllipseShape {
                objectName: "icon"
                x: 8; y: 3; width: 16; height: 16
                fillColor: "#1f9d62"
                Image { anchors.centerIn: parent; source: "icons/check.svg"; sourceSize: Qt.size(10, 10) }
            }
            TextField {
                objectName: "title"
                x: 30; y: 2; width: 200; height: 18
                fontFamily: "Arial"; fontSize: 12; bold: true; color: "#ffffff"
                text: "Course complete"
            }
            // Closed: the tab opens upwards; open: it folds down again.
            MovieClip {
                id: endDots
                objectName: "dots"
                x: 276; y: 6; width: 14; height: 10
                totalFrames: 2
                labels: [ FrameLabel { name: "closed"; frame: 1 }, FrameLabel { name: "open"; frame: 2 } ]
                TriangleShape { Frames.from: 1; Frames.to: 1; width: 14; height: 10; direction: TriangleShape.Up; fillColor: "#ffffff" }
                TriangleShape { Frames.from: 2; Frames.to: 2; width: 14; height: 10; direction: TriangleShape.Down; fillColor: "#ffffff" }
            }
            TextField {
                objectName: "message"
                x: 16; y: 32; width: 268; height: 80
                multiline: true; wordWrap: true
                htmlText: "<p><font face='Arial' size='15' color='#1d2b45'><b>Well done!</b></font></p><p><font face='Arial' size='12' color='#56617a'>You have reached the end of this module and your result is recorded. Any screen can be visited again from the menu.</font></p>"
            }
        }
    }

    View { objectName: "introHolder"; width: 1070; height: 650 }
}
