#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/Config.h"

// The start-up gate. It has nothing to load, so it releases the start at once.
class Preloader {
public:
    virtual ~Preloader() = default;

    bool complete = false;
    std::function<void()> onComplete;

    virtual void create(const Config& config);
    virtual void load(const std::vector<std::string>& urls, const std::vector<std::string>& types);
    virtual void start();
    virtual void update(int loaded, int total);
};
