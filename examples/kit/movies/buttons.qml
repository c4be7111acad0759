import QtQuick
import Lectern.Movie

// A starting point for a Template 9 screen: buttons named after step labels jump there, and
// "stepnext" leads on to the next screen (the room's forward button stays hidden). The room
// shows the step's texts: the main screen's at "step0", sub-screen k's at "stepk".
MovieClip {
    id: movie
    width: 1070
    height: 650
    totalFrames: 30
    labels: [ FrameLabel { name: "step0"; frame: 1 }, FrameLabel { name: "step1"; frame: 10 },
              FrameLabel { name: "step2"; frame: 20 } ]
    FrameScript { frame: 1; onEntered: movie.stop() }
    FrameScript { frame: 10; onEntered: movie.stop() }
    FrameScript { frame: 20; onEntered: movie.stop() }

    component Choice: MovieButton {
        property string label
        width: 220; height: 48
        RectangleShape { objectName: "up"; width: 220; height: 48; radius: 24; fillColor: "#2f6fed"
            TextField { y: 13; width: 220; height: 24
                htmlText: "<p align='center'><font face='Arial' size='16' color='#ffffff'><b>"
                          + label + "</b></font></p>" } }
    }
    Choice { objectName: "step1"; label: "First choice"; Frames.to: 9; x: 560; y: 220 }
    Choice { objectName: "step2"; label: "Second choice"; Frames.to: 9; x: 560; y: 290 }
    Choice { objectName: "step0"; label: "Back"; Frames.from: 10; x: 560; y: 220 }
    Choice { objectName: "stepnext"; label: "Go on"; Frames.from: 10; x: 820; y: 540 }
}
