import QtQuick
import Lectern.Movie
import Lectern.Media

// The media view: the picture, and the play, pause and rewind buttons centred on it (shown by
// the player when they apply). The player is as large as its picture.
VideoPlayer {

    VideoSurface { objectName: "video"; width: 320; height: 240 }
    VideoButton { objectName: "playBtn"; x: 134; y: 94; icon: "icons/play.svg" }
    VideoButton { objectName: "pauseBtn"; x: 134; y: 94; icon: "icons/pause.svg" }
    VideoButton { objectName: "rewindBtn"; x: 134; y: 94; icon: "icons/rewind.svg" }
}
