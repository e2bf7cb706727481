// A window timer on its owner form; ticks reach OnTimer only while enabled.
#pragma once
#include <functional>

#include <windows.h>

namespace vcl {

class TForm;

class TTimer {
public:
    TTimer(TForm& owner, UINT_PTR id, UINT interval);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    UINT_PTR Id() const { return id_; }

    std::function<void()> OnTimer;

private:
    TForm& owner_;
    UINT_PTR id_;
    UINT interval_;
    bool enabled_ = false;
};

} // namespace vcl
