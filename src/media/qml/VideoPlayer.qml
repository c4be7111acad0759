import QtQuick
import Lectern.Movie
import Lectern.Media

// The media view: the picture, and the play, pause and rewind buttons centred on it (shown by
// the player when they apply). The player is as large as its picture.
VideoPlayer {

    VideoSurface { objectName: "video"; width: 320; height: 240 }
    VideoButton { objectName: "playBtn"; x: 134; y: 94; icon: "icons/play.svg"; accessibleName: "Play video"; tabIndex: 60 }
    VideoButton { objectName: "pauseBtn"; x: 134; y: 94; icon: "icons/pause.svg"; accessibleName: "Pause video"; tabIndex: 61 }
    VideoButton { objectName: "rewindBtn"; x: 134; y: 94; icon: "icons/rewind.svg"; accessibleName: "Play the video again"; tabIndex: 62 }
}
