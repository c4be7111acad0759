#pragma once

#include <QtGlobal>

#include <csignal>

#include <sys/resource.h>

// Writes past `bytes` into any file of this process fail for as long as it lives, as on a full
// disk (EFBIG where the disk gives ENOSPC, for root as well); a write that crosses the limit
// writes up to it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = _saved;
        small.rlim_cur = rlim_t(bytes);
        _set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { lift(); }
    bool isSet() const { return _set; }
    void lift()
    {
        if (!_set)
            return;
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
        _set = false;
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit _saved {};
    void (*_handler)(int) = nullptr;
    bool _set = false;
};
