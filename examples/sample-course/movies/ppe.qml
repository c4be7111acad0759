// Placeholder content movie: one still frame until the screen's animation is authored.
import Lectern.Movie

MovieClip {
    totalFrames: 1
}
