#pragma once

// The empty root of the framework's application classes.
class Module {
public:
    virtual ~Module() = default;
};
