// The module's side of the key table: a backend whose platform speaks another
// language of keys maps them onto the contract's codes and modifier bits by
// their public names (Keys.h), as `keys::F1` or `keys::mod::LEFT_SHIFT`.
#pragma once

#include "Keys.h"

namespace nativelayer::keys {
using namespace ::keys;
}  // namespace nativelayer::keys
