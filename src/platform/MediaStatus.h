#pragma once

namespace platform {

// Status codes of connections and streams, as the streaming protocol names them.
struct MediaStatus
{
    static constexpr auto CONNECT_SUCCESS = "NetConnection.Connect.Success";
    static constexpr auto CONNECT_FAILED = "NetConnection.Connect.Failed";
    static constexpr auto PLAY_START = "NetStream.Play.Start";
    static constexpr auto PLAY_STOP = "NetStream.Play.Stop";
    static constexpr auto PLAY_STREAM_NOT_FOUND = "NetStream.Play.StreamNotFound";
    static constexpr auto PLAY_FAILED = "NetStream.Play.Failed";
};

} // namespace platform
