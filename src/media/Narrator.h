#pragma once

#include "platform/View.h"

namespace media {

// The narrator: plays each screen's stretch of narration in step with the screens. For now it
// keeps the state the room drives (paused or playing) and the element it narrates.
class Narrator : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Narrator(QQuickItem *parent = nullptr);
    ~Narrator() override;

    // The one narrator of the running room; a second one is refused ("Class Narrator is
    // Singleton!") and stays inert.
    static Narrator *self() { return s_self; }

    bool isPlaying() const { return _playing; }
    // The screen element being narrated, as its screen ID; empty when none.
    QString element() const { return _element; }

    void pause();
    void resume();
    void stop();

private:
    static inline Narrator *s_self = nullptr;
    bool _playing = false;
    QString _element;
};

} // namespace media
