#pragma once
// The game's side of the control protocol: state, joystick, click, ads,
// events, the debug commands and the autopilot switch.
#include <nlohmann/json.hpp>

class ControlProtocol;
namespace engine {
class SdkStandIn;
}

void installGameCommands(ControlProtocol& protocol, engine::SdkStandIn& sdk);

// The game's state as the `state` command reports it.
nlohmann::ordered_json gameState();
