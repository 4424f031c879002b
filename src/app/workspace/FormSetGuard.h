#pragma once
// The window's event guard. While the flag is false the workspace handlers do
// nothing, so values the program writes into controls are neither written
// back into the models nor mark the simulation changed. The guard sets the
// flag for its scope and gives back the previous value on every way out,
// exceptions included.

namespace cx {

class TFormSetGuard {
public:
    explicit TFormSetGuard(bool& flag, bool value = false)
        : m_flag(flag)
        , m_saved(flag)
    {
        m_flag = value;
    }
    TFormSetGuard(const TFormSetGuard&) = delete;
    TFormSetGuard& operator=(const TFormSetGuard&) = delete;
    ~TFormSetGuard() { m_flag = m_saved; }

    bool Saved() const { return m_saved; }

private:
    bool& m_flag;
    bool m_saved;
};

} // namespace cx
