// The module exports exactly the operations of the contract lists, each
// under its `native_` name, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "LoadedModule.h"

namespace {

std::set<std::string> contractNames() {
    std::set<std::string> names;
#define CONTRACT_NAME(ret, name, params, args) names.insert("native_" #name);
#define CONTRACT_GL_NAME(kind, ret, webglName, name, params, args) names.insert("native_gl_" #name);
    NATIVE_OPERATIONS(CONTRACT_NAME)
    GL_FUNCTIONS(CONTRACT_GL_NAME)
#undef CONTRACT_NAME
#undef CONTRACT_GL_NAME
    return names;
}

std::set<std::string> exportedNames(const std::string& path) {
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // "<address> <kind> <name>"; names never contain spaces.
        std::string text(line);
        std::size_t last = text.find_last_of(' ');
        std::string name = text.substr(last + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
            name.pop_back();
        }
        names.insert(name);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

TEST(ModuleExports, ExportsExactlyTheContract) {
    std::set<std::string> expected = contractNames();
    ASSERT_GT(expected.size(), 150u);
    EXPECT_EQ(exportedNames(NATIVELAYER_PATH), expected);
    EXPECT_NO_THROW(LoadedModule::open(NATIVELAYER_PATH));
}

}  // namespace
