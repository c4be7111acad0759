#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace media {

// Captions in the WebVTT format: a file that starts with "WEBVTT", then blocks apart by blank
// lines, each cue an optional identifier line, a timing line ("00:01.000 --> 00:04.500", cue
// settings after it are ignored) and its text lines. Tags (<v Sam>, <b>, <00:02.000>) are
// dropped from the text and the five common character references are read; NOTE, STYLE and
// REGION blocks are skipped, as are cues whose timing cannot be read or ends before it starts.
class WebVtt
{
public:
    struct Cue
    {
        double start = 0; // seconds
        double end = 0;
        QString text; // lines joined with "\n"
    };

    // A larger file is refused (captions of hours of speech take a tenth of it), and cues past
    // MAX_CUES are left out.
    static constexpr qint64 MAX_SIZE = 1024 * 1024;
    static constexpr int MAX_CUES = 10000;

    WebVtt() = delete;

    // The cues in file order; empty with error set when the text is no WebVTT file. A cue that
    // cannot be read is left out and named in *skipped (1-based line numbers of their timing).
    static QList<Cue> parse(const QByteArray &bytes, QString *error = nullptr,
                            QList<int> *skipped = nullptr);
    // "hh:mm:ss.ttt" or "mm:ss.ttt" in seconds; nullopt when it is not of that form.
    static std::optional<double> timestamp(QStringView text);
    // The text of every cue shown at that moment, in file order, joined with "\n".
    static QString textAt(const QList<Cue> &cues, double seconds);
    // The caption file that goes with a media file: its path with the extension ".vtt"
    // ("narrator/fire.mp3" gives "narrator/fire.vtt"); empty for an empty path.
    static QString captionPath(const QString &mediaPath);
};

} // namespace media
