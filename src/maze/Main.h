#pragma once

#include "frame/Application.h"

class Main : public Application {};
