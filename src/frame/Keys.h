// The names of the key codes and modifier bits the key hooks get
// (Application::onKeyDown / onKeyUp): `keys::ESCAPE`, `keys::mod::CTRL`.
#pragma once

#include "native/Keys.h"
