// Gamepads through SDL2's game controllers (Gamepads.h).
#include "Gamepads.h"

#include "SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;

// The direction of the left stick at (x, y): that of its stronger axis (the
// horizontal one when both are as strong) when that axis is beyond the dead
// zone, DirNone within it. SDL's y grows downwards, as the board's does.
int StickDirection(int x, int y)
{
    const int nAbsX = std::abs(x);
    const int nAbsY = std::abs(y);
    if (std::max(nAbsX, nAbsY) <= CGamepads::kStickDeadZone)
        return DirNone;
    if (nAbsX >= nAbsY)
        return x < 0 ? DirLeft : DirRight;
    return y < 0 ? DirUp : DirDown;
}

int StickDirection(const CSdlLibrary& sdl, SDL_GameController* pController)
{
    return StickDirection(sdl.SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTX),
                          sdl.SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTY));
}

int DpadDirection(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return DirLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return DirRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return DirUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return DirDown;
    default: return DirNone;
    }
}

struct SPad {
    SDL_GameController* pController = nullptr;  // null: the slot is free
    SDL_JoystickID nInstance = -1;
    int nStickDirection = DirNone;  // where the stick was at the last look
    bool bStickMoved = false;       // the stick moved since then
};

}  // namespace

// The pads in their slots, kept by SDL's thread alone. The owner's slot
// table (m_abConnected, m_nCount) follows it under the owner's mutex, so
// that Count and IsConnected may be asked from any thread.
class CGamepads::CSession {
public:
    CSession(CGamepads& owner, const CSdlLibrary& sdl) : m_owner(owner), m_sdl(sdl) {}
    // Closes the pads and empties the owner's slot table; nothing reported.
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // Takes SDL's news and reports it.
    void Pass();
    bool Any() const
    {
        return std::any_of(m_pads.begin(), m_pads.end(),
                           [](const SPad& pad) { return pad.pController != nullptr; });
    }

private:
    void TakeWaitingPads();
    void Drop(SDL_JoystickID nInstance);
    void CheckSticks();
    int IndexOf(SDL_JoystickID nInstance) const;  // -1 when in no slot
    void Publish(int nIndex, bool bConnected);
    void Report(GamepadEvent::Kind eKind, int nIndex, int nDirection = DirNone) const;

    CGamepads& m_owner;
    const CSdlLibrary& m_sdl;
    std::array<SPad, kMaxPads> m_pads;
};

CGamepads::CSession::~CSession()
{
    for (SPad& pad : m_pads) {
        if (pad.pController)
            m_sdl.SDL_GameControllerClose(pad.pController);
        pad = SPad();
    }
    std::lock_guard lock(m_owner.m_mutex);
    std::fill(std::begin(m_owner.m_abConnected), std::end(m_owner.m_abConnected), false);
    m_owner.m_nCount = 0;
}

void CGamepads::CSession::Pass()
{
    // One pump reads every pad and every plug and unplug since the last;
    // the queue is emptied in full, so that the joystick events the game
    // controller events are made from do not pile up.
    m_sdl.SDL_PumpEvents();
    SDL_Event event;
    while (m_sdl.SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: TakeWaitingPads(); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Drop(event.cdevice.which);
            TakeWaitingPads();  // a fifth pad takes the freed slot
            break;
        case SDL_CONTROLLERBUTTONDOWN: {
            const int nIndex = IndexOf(event.cbutton.which);
            if (nIndex < 0)
                break;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                Report(GamepadEvent::Kind::Start, nIndex);
            else if (const int nDirection = DpadDirection(event.cbutton.button);
                     nDirection != DirNone)
                Report(GamepadEvent::Kind::Direction, nIndex, nDirection);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                if (const int nIndex = IndexOf(event.caxis.which); nIndex >= 0)
                    m_pads[nIndex].bStickMoved = true;
            }
            break;
        default: break;
        }
    }
    CheckSticks();
}

// Every game controller SDL knows of that is in no slot takes the lowest
// free one, in SDL's order of the devices (the order they came in), while
// slots are free. SDL's device numbers change as pads come and go, so each
// plug and unplug looks at them all afresh.
void CGamepads::CSession::TakeWaitingPads()
{
    const int nDevices = m_sdl.SDL_NumJoysticks();
    for (int nDevice = 0; nDevice < nDevices; ++nDevice) {
        const auto free = std::find_if(m_pads.begin(), m_pads.end(),
                                       [](const SPad& pad) { return !pad.pController; });
        if (free == m_pads.end())
            return;
        if (!m_sdl.SDL_IsGameController(nDevice))
            continue;
        const SDL_JoystickID nInstance = m_sdl.SDL_JoystickGetDeviceInstanceID(nDevice);
        if (nInstance < 0 || IndexOf(nInstance) >= 0)
            continue;
        SDL_GameController* pController = m_sdl.SDL_GameControllerOpen(nDevice);
        if (!pController)
            continue;  // tried again at the next plug or unplug
        free->pController = pController;
        free->nInstance =
            m_sdl.SDL_JoystickInstanceID(m_sdl.SDL_GameControllerGetJoystick(pController));
        // A stick already pushed when the pad comes gives no move until it
        // has been let go.
        free->nStickDirection = StickDirection(m_sdl, pController);
        free->bStickMoved = false;
        const int nIndex = static_cast<int>(free - m_pads.begin());
        Publish(nIndex, true);
        Report(GamepadEvent::Kind::Connected, nIndex);
    }
}

void CGamepads::CSession::Drop(SDL_JoystickID nInstance)
{
    const int nIndex = IndexOf(nInstance);
    if (nIndex < 0)
        return;
    m_sdl.SDL_GameControllerClose(m_pads[nIndex].pController);
    m_pads[nIndex] = SPad();
    Publish(nIndex, false);
    Report(GamepadEvent::Kind::Disconnected, nIndex);
}

// The stick is looked at once a pass, after all of the pass's events, as
// SDL has read it: a push along a diagonal comes as an event for each axis,
// and taken one by one the stick would seem to point first along the axis
// whose event came first.
void CGamepads::CSession::CheckSticks()
{
    for (std::size_t i = 0; i < m_pads.size(); ++i) {
        SPad& pad = m_pads[i];
        if (!pad.pController || !pad.bStickMoved)
            continue;
        pad.bStickMoved = false;
        const int nDirection = StickDirection(m_sdl, pad.pController);
        if (nDirection == pad.nStickDirection)
            continue;
        pad.nStickDirection = nDirection;
        if (nDirection != DirNone)
            Report(GamepadEvent::Kind::Direction, static_cast<int>(i), nDirection);
    }
}

int CGamepads::CSession::IndexOf(SDL_JoystickID nInstance) const
{
    for (std::size_t i = 0; i < m_pads.size(); ++i) {
        if (m_pads[i].pController && m_pads[i].nInstance == nInstance)
            return static_cast<int>(i);
    }
    return -1;
}

void CGamepads::CSession::Publish(int nIndex, bool bConnected)
{
    std::lock_guard lock(m_owner.m_mutex);
    m_owner.m_abConnected[nIndex] = bConnected;
    m_owner.m_nCount += bConnected ? 1 : -1;
}

void CGamepads::CSession::Report(GamepadEvent::Kind eKind, int nIndex, int nDirection) const
{
    if (m_owner.m_onEvent)
        m_owner.m_onEvent(GamepadEvent{eKind, nIndex + 1, nDirection});
}

CGamepads::CGamepads(Callback onEvent) : m_onEvent(std::move(onEvent)) {}

CGamepads::~CGamepads() { Stop(); }

bool CGamepads::Start()
{
    std::unique_lock lock(m_mutex);
    if (m_eState == State::Running)
        return true;
    m_eState = State::Starting;
    m_bStop = false;
    m_bWakeUp = false;
    lock.unlock();
    m_thread = std::thread(&CGamepads::Run, this);
    lock.lock();
    m_passed.wait(lock, [this] { return m_eState != State::Starting; });
    if (m_eState == State::Running)
        return true;
    lock.unlock();
    m_thread.join();
    lock.lock();
    m_eState = State::Stopped;
    return false;
}

void CGamepads::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    m_eState = State::Stopped;
}

int CGamepads::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_nCount;
}

bool CGamepads::IsConnected(int slot) const
{
    if (slot < 1 || slot > kMaxPads)
        return false;
    std::lock_guard lock(m_mutex);
    return m_abConnected[slot - 1];
}

void CGamepads::Flush()
{
    std::unique_lock lock(m_mutex);
    if (m_eState != State::Running)
        return;
    const std::uint64_t nBegun = m_nPassesBegun;
    m_bWakeUp = true;
    m_wake.notify_all();
    m_passed.wait(lock, [&] { return m_nPassesDone > nBegun || m_eState != State::Running; });
}

void CGamepads::Run()
{
    const CSdlLibrary* pSdl = CSdlLibrary::Get(kLibrary);
    if (!pSdl) {
        std::fprintf(stderr, "glidex: no gamepads: %s cannot be loaded\n", kLibrary);
        {
            std::lock_guard lock(m_mutex);
            m_eState = State::Failed;
        }
        m_passed.notify_all();
        return;
    }
    const CSdlLibrary& sdl = *pSdl;
    // Without this SDL would turn SIGINT and SIGTERM into its quit event,
    // which nobody here reads: the game would no longer end on them.
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The pads are read whichever window has the focus.
    sdl.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const bool bUp = sdl.SDL_InitSubSystem(kSubsystems) == 0;
    if (!bUp)
        std::fprintf(stderr, "glidex: no gamepads: %s\n", sdl.SDL_GetError());
    {
        std::lock_guard lock(m_mutex);
        m_eState = bUp ? State::Running : State::Failed;
    }
    m_passed.notify_all();

    if (bUp) {
        {
            CSession session(*this, sdl);
            for (;;) {
                {
                    std::lock_guard lock(m_mutex);
                    ++m_nPassesBegun;
                }
                session.Pass();
                std::unique_lock lock(m_mutex);
                ++m_nPassesDone;
                m_passed.notify_all();
                m_wake.wait_for(lock, session.Any() ? kPassWithPads : kPassWithoutPads,
                                [this] { return m_bStop || m_bWakeUp; });
                if (m_bStop)
                    break;
                m_bWakeUp = false;
            }
        }
        sdl.SDL_QuitSubSystem(kSubsystems);
    }
    // Nothing else in the game runs SDL: its hints and other memory go too.
    if (sdl.SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        sdl.SDL_Quit();
}
