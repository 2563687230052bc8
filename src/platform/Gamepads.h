// Gamepads through SDL2's game controllers: up to four pads, each in a slot
// 1..4 of its own, their d-pad, left stick and Start button turned into the
// game's moves. SDL runs on a thread of this class (its game controller and
// joystick parts only, no video), which reports what happens through the
// callback given at construction, on that thread: the caller passes each
// event on to its own thread.
//
// A pad plugged in takes the lowest free slot and keeps it until it is
// pulled out; a fifth pad waits, unused, until a slot is freed. Pads already
// plugged in when the thread starts are taken as if plugged in then.
//
// SDL 2 cannot wait for a pad without a window: its own event wait looks
// every millisecond. The thread instead asks SDL for news every
// kPassWithPads while a pad is in a slot and every kPassWithoutPads (only to
// notice a pad plugged in) while none is, and sleeps in between.
#pragma once

#include "Direction.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct GamepadEvent {
    enum class Kind {
        Connected,     // a pad took slot nSlot
        Disconnected,  // the pad of slot nSlot was pulled out; the slot is free
        Direction,     // a move: a d-pad button pressed or the left stick pushed
        Start,         // the Start button pressed
    };
    Kind eKind;
    int nSlot;       // 1..CGamepads::kMaxPads
    int nDirection;  // Direction: DirLeft, DirRight, DirUp or DirDown; else DirNone

    friend bool operator==(const GamepadEvent&, const GamepadEvent&) = default;
};

class CGamepads {
public:
    using Callback = std::function<void(const GamepadEvent&)>;

    static constexpr int kMaxPads = 4;
    // The left stick gives a move when its stronger axis goes beyond 40% of
    // full scale (32767), once each time it goes out: holding it gives no
    // more, turning it to another direction gives that one, and it gives
    // the next only after coming back within this.
    static constexpr int kStickDeadZone = 13107;
    static constexpr std::chrono::milliseconds kPassWithPads{10};
    static constexpr std::chrono::milliseconds kPassWithoutPads{100};
    // SDL is loaded by the first Start; without it there are no gamepads.
    static constexpr const char* kLibrary = "libSDL2-2.0.so.0";

    // `onEvent` is called on SDL's thread, one event at a time, with no lock
    // of this class held: it may ask Count and IsConnected (which already
    // tell the pad of a Connected event). It must not throw, nor call
    // Start, Stop or Flush.
    explicit CGamepads(Callback onEvent);
    // Stop.
    ~CGamepads();
    CGamepads(const CGamepads&) = delete;
    CGamepads& operator=(const CGamepads&) = delete;

    // Start, Stop and Flush are called from one thread (the owner's);
    // Count and IsConnected from any.

    // Starts SDL's thread and returns once SDL is up: true then, and when
    // the thread already runs. False (with a line on standard error) when
    // SDL is missing or could not start its game controllers; no thread
    // runs then.
    bool Start();
    // Closes the pads, shuts SDL down and ends its thread. No Disconnected
    // is reported for the pads it closes, and no event at all once it has
    // returned; Count is 0 then. Start may be called again.
    void Stop();

    int Count() const;
    // Whether a pad is in `slot` (1..kMaxPads); false for any other number.
    bool IsConnected(int slot) const;

    // For the tests, which change SDL's virtual pads and then look at what
    // was reported: waits until SDL's thread has made a whole pass begun
    // after this call (taken SDL's news and reported all of it). Returns at
    // once when the thread does not run.
    void Flush();

private:
    class CSession;  // SDL's side, on its thread only (Gamepads.cpp)

    void Run();

    const Callback m_onEvent;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // for SDL's thread: Stop or Flush asks
    std::condition_variable m_passed;  // for Start and Flush: SDL is up, a pass is done
    enum class State { Stopped, Starting, Running, Failed };
    State m_eState = State::Stopped;
    bool m_bStop = false;
    bool m_bWakeUp = false;
    std::uint64_t m_nPassesBegun = 0;
    std::uint64_t m_nPassesDone = 0;
    bool m_abConnected[kMaxPads] = {};
    int m_nCount = 0;
};
