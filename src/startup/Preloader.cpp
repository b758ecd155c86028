#include "Preloader.h"

void Preloader::create(const Config&) { start(); }

void Preloader::load(const std::vector<std::string>&, const std::vector<std::string>&) {}

void Preloader::start() {
    if (onComplete) {
        onComplete();
    }
}

void Preloader::update(int, int) {}
