#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame/Event.h"

namespace {

std::vector<std::string> calls;

void a(int) { calls.push_back("A"); }
void b(int) { calls.push_back("B"); }
void c(int) { calls.push_back("C"); }
void d(int) { calls.push_back("D"); }

struct Counter {
    std::string name;
    void hit(int) { calls.push_back(name); }
};

struct Entry {
    void (*listener)(int);
    bool once;
    int priority;
};

struct OrderCase {
    const char* title;
    std::vector<Entry> entries;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.title; }
};

class ListenerOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ListenerOrder, CallsByPriorityThenAdditionAndDropsOnceEntries) {
    const OrderCase& tc = GetParam();
    Event<int> event;
    for (const Entry& entry : tc.entries) {
        event.add(entry.listener, entry.once, entry.priority);
    }
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, tc.firstDispatch);
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, tc.secondDispatch);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListenerOrder,
    testing::Values(
        OrderCase{"higher priority first, equal ones in order of addition",
                  {{a, false, 0}, {b, false, 5}, {c, false, 0}}, {"B", "A", "C"}, {"B", "A", "C"}},
        OrderCase{"negative priorities after zero", {{a, false, -1}, {b, false, 0}, {c, false, -1}},
                  {"B", "A", "C"}, {"B", "A", "C"}},
        OrderCase{"a once entry runs once and the entry after it still runs",
                  {{a, true, 0}, {b, false, 0}, {c, true, 0}, {d, false, 0}}, {"A", "B", "C", "D"}, {"B", "D"}},
        OrderCase{"once entries among priorities", {{a, false, 1}, {b, true, 3}, {c, true, 1}},
                  {"B", "A", "C"}, {"A"}},
        OrderCase{"no entries", {}, {}, {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return "Case" + std::to_string(info.index); });

TEST(EventTest, ParallelListsStayInStep) {
    Event<int> event;
    event.add(a, false, 0);
    event.add(b, true, 5);
    event.add(c, false, 0);
    EXPECT_EQ(event.priorities, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(event.repeat, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(event.listeners.size(), 3u);
}

TEST(EventTest, RemoveFindsTheSameFunctionOrTheSameBoundOperation) {
    Counter first{"first"};
    Counter second{"second"};
    Event<int> event;
    event.add(a);
    event.add({&first, &Counter::hit});
    event.add({&second, &Counter::hit});

    event.remove(b);  // never added: nothing changes
    event.remove({&first, &Counter::hit});
    calls.clear();
    event.dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "second"}));

    event.remove(a);
    calls.clear();
    event.dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST(EventTest, RemoveTakesOnlyTheFirstEqualEntry) {
    Event<int> event;
    event.add(a);
    event.add(b);
    event.add(a);
    event.remove(a);
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

TEST(EventTest, WrappedCallablesEqualOnlyTheirCopies) {
    int hits = 0;
    Listener<int> counting([&hits](int) { ++hits; });
    Listener<int> lookalike([&hits](int) { ++hits; });
    Event<int> event;
    event.add(counting);
    event.remove(lookalike);
    event.dispatch(0);
    EXPECT_EQ(hits, 1);
    event.remove(counting);
    event.dispatch(0);
    EXPECT_EQ(hits, 1);
}

TEST(EventTest, EntriesAddedDuringADispatchWaitForTheNext) {
    Event<int> event;
    int added = 0;
    event.add([&](int) {
        calls.push_back("adder");
        event.add(d, false, 10);  // goes in front
        event.add(c);             // goes behind
        ++added;
    });
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(event.size(), 3u);
}

TEST(EventTest, AListenerMayRemoveItselfOrEmptyTheList) {
    Event<int> event;
    Listener<int> self([&](int) {});
    self = Listener<int>([&](int) {
        calls.push_back("self");
        event.remove(self);
    });
    event.add(self);
    event.add(a);
    calls.clear();
    event.dispatch(0);
    event.dispatch(0);
    // The list shifted under the dispatch, as it does for a once entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "A"}));

    Event<int> clearing;
    clearing.add([&](int) {
        clearing.listeners.clear();
        clearing.repeat.clear();
        clearing.priorities.clear();
    });
    clearing.add(a);
    calls.clear();
    clearing.dispatch(0);
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ListenersGetTheArgumentsOfTheDispatch) {
    Event<double, double, int> event;
    double gotX = 0, gotY = 0;
    int gotButton = 0;
    event.add([&](double x, double y, int button) {
        gotX = x;
        gotY = y;
        gotButton = button;
    });
    event.dispatch(1.5, -2.25, 3);
    EXPECT_EQ(gotX, 1.5);
    EXPECT_EQ(gotY, -2.25);
    EXPECT_EQ(gotButton, 3);
}

}  // namespace
