// The gamepads on SDL's virtual pads: the slots pads take as they are
// plugged in and pulled out, the buttons, the left stick's dead zone, and
// stopping and starting again. Each change to a virtual pad is followed by
// CGamepads::Flush, after which everything it causes has been reported.
#include "Gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const GamepadEvent& event, std::ostream* os)
{
    static const char* const kKinds[] = {"Connected", "Disconnected", "Direction", "Start"};
    static const char* const kDirections[] = {"left", "right", "up", "down", "none"};
    *os << kKinds[static_cast<int>(event.eKind)] << " slot " << event.nSlot;
    if (event.nDirection >= DirLeft && event.nDirection <= DirNone)
        *os << " " << kDirections[event.nDirection];
    else
        *os << " direction " << event.nDirection;
}

namespace {

using Kind = GamepadEvent::Kind;
using Events = std::vector<GamepadEvent>;

GamepadEvent Connected(int slot) { return {Kind::Connected, slot, DirNone}; }
GamepadEvent Disconnected(int slot) { return {Kind::Disconnected, slot, DirNone}; }
GamepadEvent Move(int slot, int direction) { return {Kind::Direction, slot, direction}; }
GamepadEvent Start(int slot) { return {Kind::Start, slot, DirNone}; }

// An axis value at `fraction` of full scale.
Sint16 AxisAt(double fraction) { return static_cast<Sint16>(fraction * SDL_JOYSTICK_AXIS_MAX); }

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pads.Start());
        m_pads.Flush();
        if (m_pads.Count() != 0)
            GTEST_SKIP() << "a real gamepad is plugged in; the tests need none";
        Take();
    }

    void TearDown() override
    {
        UnplugAll();
        m_pads.Stop();
    }

    // Plugs in a virtual pad with all of a game controller's buttons and
    // axes, which SDL maps as one by itself. The handle stays open for
    // setting them.
    SDL_Joystick* Plug()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Glidex test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        if (joystick)
            m_plugged.push_back(joystick);
        return joystick;
    }

    void Unplug(SDL_Joystick* joystick)
    {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        m_plugged.erase(std::find(m_plugged.begin(), m_plugged.end(), joystick));
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == instance) {
                EXPECT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
                return;
            }
        }
        ADD_FAILURE() << "no device for the pad to pull out";
    }

    void UnplugAll()
    {
        while (!m_plugged.empty())
            Unplug(m_plugged.back());
    }

    static void SetButton(SDL_Joystick* joystick, SDL_GameControllerButton button, bool pressed)
    {
        EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, button, pressed ? 1 : 0), 0)
            << SDL_GetError();
    }

    static void SetAxis(SDL_Joystick* joystick, SDL_GameControllerAxis axis, Sint16 value)
    {
        EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick, axis, value), 0) << SDL_GetError();
    }

    // What was reported since the last call.
    Events Take()
    {
        std::lock_guard lock(m_mutex);
        Events events;
        events.swap(m_events);
        return events;
    }

    // What the changes made so far cause.
    Events Flushed()
    {
        m_pads.Flush();
        return Take();
    }

    Events PressAndRelease(SDL_Joystick* joystick, SDL_GameControllerButton button)
    {
        SetButton(joystick, button, true);
        Events events = Flushed();
        SetButton(joystick, button, false);
        EXPECT_EQ(Flushed(), Events()) << "on letting go";
        return events;
    }

    std::mutex m_mutex;
    Events m_events;
    CGamepads m_pads{[this](const GamepadEvent& event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }};
    std::vector<SDL_Joystick*> m_plugged;
};

TEST_F(GamepadsTest, PadsTakeTheLowestFreeSlot)
{
    SDL_Joystick* first = Plug();
    EXPECT_EQ(Flushed(), Events({Connected(1)}));
    EXPECT_EQ(m_pads.Count(), 1);
    EXPECT_TRUE(m_pads.IsConnected(1));
    EXPECT_FALSE(m_pads.IsConnected(2));
    EXPECT_FALSE(m_pads.IsConnected(0));
    EXPECT_FALSE(m_pads.IsConnected(CGamepads::kMaxPads + 1));

    SDL_Joystick* second = Plug();
    EXPECT_EQ(Flushed(), Events({Connected(2)}));
    EXPECT_EQ(m_pads.Count(), 2);

    Unplug(first);
    EXPECT_EQ(Flushed(), Events({Disconnected(1)}));
    EXPECT_EQ(m_pads.Count(), 1);
    EXPECT_FALSE(m_pads.IsConnected(1));
    EXPECT_TRUE(m_pads.IsConnected(2));

    SDL_Joystick* third = Plug();
    EXPECT_EQ(Flushed(), Events({Connected(1)}));
    EXPECT_EQ(m_pads.Count(), 2);

    // Each pad's buttons are told by its own slot.
    EXPECT_EQ(PressAndRelease(second, SDL_CONTROLLER_BUTTON_START), Events({Start(2)}));
    EXPECT_EQ(PressAndRelease(third, SDL_CONTROLLER_BUTTON_START), Events({Start(1)}));
}

TEST_F(GamepadsTest, AFifthPadWaitsForAFreeSlot)
{
    SDL_Joystick* pads[CGamepads::kMaxPads + 1];
    for (SDL_Joystick*& pad : pads)
        pad = Plug();
    EXPECT_EQ(Flushed(), Events({Connected(1), Connected(2), Connected(3), Connected(4)}));
    EXPECT_EQ(m_pads.Count(), CGamepads::kMaxPads);
    EXPECT_EQ(PressAndRelease(pads[4], SDL_CONTROLLER_BUTTON_START), Events());

    Unplug(pads[2]);
    EXPECT_EQ(Flushed(), Events({Disconnected(3), Connected(3)}));
    EXPECT_EQ(m_pads.Count(), CGamepads::kMaxPads);
    EXPECT_EQ(PressAndRelease(pads[4], SDL_CONTROLLER_BUTTON_START), Events({Start(3)}));
}

TEST_F(GamepadsTest, DpadGivesMovesAndStartGivesStart)
{
    SDL_Joystick* pad = Plug();
    ASSERT_EQ(Flushed(), Events({Connected(1)}));
    const struct {
        SDL_GameControllerButton button;
        Events expected;
    } kCases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Move(1, DirLeft)}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Move(1, DirRight)}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Move(1, DirUp)}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Move(1, DirDown)}},
        {SDL_CONTROLLER_BUTTON_START, {Start(1)}},
        {SDL_CONTROLLER_BUTTON_A, {}},
        {SDL_CONTROLLER_BUTTON_BACK, {}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(PressAndRelease(pad, c.button), c.expected);
    }
}

TEST_F(GamepadsTest, StickGivesOneMoveEachTimeItLeavesTheDeadZone)
{
    SDL_Joystick* pad = Plug();
    ASSERT_EQ(Flushed(), Events({Connected(1)}));
    const struct {
        SDL_GameControllerAxis axis;
        double sign;
        int direction;
    } kCases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -1, DirLeft},
        {SDL_CONTROLLER_AXIS_LEFTX, +1, DirRight},
        {SDL_CONTROLLER_AXIS_LEFTY, -1, DirUp},
        {SDL_CONTROLLER_AXIS_LEFTY, +1, DirDown},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(c.axis)) +
                     (c.sign < 0 ? " -" : " +"));
        // Within the dead zone (40%): nothing.
        SetAxis(pad, c.axis, AxisAt(c.sign * 0.3));
        EXPECT_EQ(Flushed(), Events());
        // Out of it: one move, and no more while it stays out.
        SetAxis(pad, c.axis, AxisAt(c.sign * 0.6));
        EXPECT_EQ(Flushed(), Events({Move(1, c.direction)}));
        SetAxis(pad, c.axis, AxisAt(c.sign * 1.0));
        EXPECT_EQ(Flushed(), Events());
        SetAxis(pad, c.axis, AxisAt(c.sign * 0.45));
        EXPECT_EQ(Flushed(), Events());
        // Back within it and out again: the next move.
        SetAxis(pad, c.axis, AxisAt(c.sign * 0.2));
        EXPECT_EQ(Flushed(), Events());
        SetAxis(pad, c.axis, AxisAt(c.sign * 0.45));
        EXPECT_EQ(Flushed(), Events({Move(1, c.direction)}));
        SetAxis(pad, c.axis, 0);
        EXPECT_EQ(Flushed(), Events());
    }

    // The right stick and the triggers move nothing.
    for (SDL_GameControllerAxis axis :
         {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
          SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForAxis(axis));
        SetAxis(pad, axis, SDL_JOYSTICK_AXIS_MAX);
        EXPECT_EQ(Flushed(), Events());
    }
}

TEST_F(GamepadsTest, StickPointsAlongItsStrongerAxis)
{
    SDL_Joystick* pad = Plug();
    ASSERT_EQ(Flushed(), Events({Connected(1)}));

    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, AxisAt(1.0));
    EXPECT_EQ(Flushed(), Events({Move(1, DirRight)}));
    // Turned upwards without coming back: up is stronger now, a new move.
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    EXPECT_EQ(Flushed(), Events({Move(1, DirUp)}));
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(Flushed(), Events());
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(Flushed(), Events());

    // A push along a diagonal gives the one move of its stronger axis,
    // although SDL tells the horizontal axis first. SDL reads its pads with
    // the joystick lock held, so both axes change in the same reading.
    SDL_LockJoysticks();
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, AxisAt(0.6));
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, AxisAt(0.9));
    SDL_UnlockJoysticks();
    EXPECT_EQ(Flushed(), Events({Move(1, DirDown)}));
}

TEST_F(GamepadsTest, StopClosesThePadsAndStartTakesThemAnew)
{
    Plug();
    Plug();
    ASSERT_EQ(Flushed(), Events({Connected(1), Connected(2)}));

    // SDL pulls its virtual pads out as it shuts down; the handles go first.
    for (SDL_Joystick* joystick : m_plugged)
        SDL_JoystickClose(joystick);
    m_plugged.clear();
    m_pads.Stop();
    EXPECT_EQ(Take(), Events());
    EXPECT_EQ(m_pads.Count(), 0);
    EXPECT_FALSE(m_pads.IsConnected(1));

    ASSERT_TRUE(m_pads.Start());
    EXPECT_TRUE(m_pads.Start());
    SDL_Joystick* pad = Plug();
    EXPECT_EQ(Flushed(), Events({Connected(1)}));
    EXPECT_EQ(m_pads.Count(), 1);
    EXPECT_EQ(PressAndRelease(pad, SDL_CONTROLLER_BUTTON_DPAD_UP), Events({Move(1, DirUp)}));
}

}  // namespace
