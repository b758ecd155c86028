/*
 * Checks Event<...> through its expected call orders. Listeners run by descending priority, and
 * equal priorities run in order of addition. A once entry is dropped after its first call, remove
 * takes the first equal entry, and changes made from inside a dispatch only take effect from the
 * next dispatch. Every listener appends a tag to the shared calls vector, which each test clears
 * before the dispatch it checks. Some tests read the parallel vectors listeners, repeat and
 * priorities directly to check that they stay the same length.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame/Event.h"

namespace {

// Nothing resets this between tests, so each test clears it right before the dispatch whose calls
// it compares.
std::vector<std::string> calls;

// Distinct free functions give remove distinct identities to match; each one logs its own letter.
void a(int) { calls.push_back("A"); }
void b(int) { calls.push_back("B"); }
void c(int) { calls.push_back("C"); }
void d(int) { calls.push_back("D"); }

// Two Counters bound to the same member are different listeners:
// RemoveFindsTheSameFunctionOrTheSameBoundOperation expects removing first to leave second.
struct Counter {
    std::string name;
    void hit(int) { calls.push_back(name); }
};

// One call to add: listener, once flag and priority, in add's argument order.
struct Entry {
    void (*listener)(int);
    bool once;
    int priority;
};

// firstDispatch and secondDispatch are the logs of two dispatches in a row; the second shows which
// once entries were dropped by the first.
struct OrderCase {
    const char* title;
    std::vector<Entry> entries;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
    // Lets gtest print the title for a failing case instead of the struct's raw bytes.
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.title; }
};

class ListenerOrder : public testing::TestWithParam<OrderCase> {};

// All entries are added before any dispatch, so the order checked comes from where add places each
// one.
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

// Worked case 4: priorities b=3, a=1, c=1 give B, A, C (a before c by addition); b and c are once
// entries, so the second dispatch calls only A. Case names are built from the index because the
// titles contain spaces.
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

// Listeners that change the list they are called from.
Event<int>* changing = nullptr;

// These use the file-level changing pointer, which the test sets to the event being dispatched, to
// edit that event from inside its own dispatch.
void removesItself(int) {
    calls.push_back("-self");
    changing->remove(removesItself);
}
void removesA(int) {
    calls.push_back("-A");
    changing->remove(a);
}
void removesB(int) {
    calls.push_back("-B");
    changing->remove(b);
}
// Priority 5 places the new entry ahead of the priority 0 entries; the table expects it to run
// only from the next dispatch.
void addsDFirst(int) {
    calls.push_back("+D");
    changing->add(d, false, 5);
}
void addsCLast(int) {
    calls.push_back("+C");
    changing->add(c, false, -1);
}
// Adds a non-once entry equal to itself in front of itself; the once entry that ran must still be
// the one dropped.
void addsItselfFirst(int) {
    calls.push_back("+self");
    changing->add(addsItselfFirst, false, 5);
}

struct ChangeCase {
    const char* title;
    std::vector<Entry> entries;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
    // The priorities vector expected after both dispatches, which shows how many entries are left
    // and where.
    std::vector<int> prioritiesLeft;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.title; }
};

class ChangesDuringADispatch : public testing::TestWithParam<ChangeCase> {};

// changing is set before the adds and cleared at the end; a failed EXPECT does not stop the test,
// so the reset is still reached.
TEST_P(ChangesDuringADispatch, CallTheListenersPresentAtItsStartOnceEach) {
    const ChangeCase& tc = GetParam();
    Event<int> event;
    changing = &event;
    for (const Entry& entry : tc.entries) {
        event.add(entry.listener, entry.once, entry.priority);
    }
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, tc.firstDispatch);
    calls.clear();
    event.dispatch(0);
    EXPECT_EQ(calls, tc.secondDispatch);
    // Reads Event's internal vectors: the priorities left and the lengths of listeners and repeat,
    // which must stay equal.
    EXPECT_EQ(event.priorities, tc.prioritiesLeft);
    EXPECT_EQ(event.listeners.size(), event.repeat.size());
    changing = nullptr;
}

// Worked case 3: addsDFirst logs +D and adds D at 5, then B runs, but D does not. On the second
// dispatch D runs first, then +D adds another D, then B runs, leaving priorities {5, 5, 0, 0}. In
// case 8 the once addsItselfFirst adds a copy at 5 and is dropped ({5}); the copy then adds one
// more ({5, 5}).
INSTANTIATE_TEST_SUITE_P(
    Table, ChangesDuringADispatch,
    testing::Values(
        ChangeCase{"a listener removing itself: the next one still runs",
                   {{removesItself, false, 0}, {a, false, 0}}, {"-self", "A"}, {"A"}, {0}},
        ChangeCase{"removing one already called: the next one still runs",
                   {{a, false, 0}, {removesA, false, 0}, {c, false, 0}}, {"A", "-A", "C"}, {"-A", "C"}, {0, 0}},
        ChangeCase{"removing one not called yet: it is not called",
                   {{removesB, false, 0}, {b, false, 0}, {c, false, 0}}, {"-B", "C"}, {"-B", "C"}, {0, 0}},
        ChangeCase{"adding one of higher priority: it waits for the next dispatch",
                   {{addsDFirst, false, 0}, {b, false, 0}}, {"+D", "B"}, {"D", "+D", "B"}, {5, 5, 0, 0}},
        ChangeCase{"a once entry adding one of higher priority runs once and goes",
                   {{addsDFirst, true, 0}, {b, false, 0}}, {"+D", "B"}, {"D", "B"}, {5, 0}},
        ChangeCase{"adding one of lower priority: it waits for the next dispatch",
                   {{addsCLast, false, 0}, {b, false, 0}}, {"+C", "B"}, {"+C", "B", "C"}, {0, 0, -1, -1}},
        ChangeCase{"a listener added twice runs twice", {{a, false, 0}, {a, false, 0}}, {"A", "A"}, {"A", "A"},
                   {0, 0}},
        ChangeCase{"of a listener added once and for good, the once entry goes",
                   {{a, true, 0}, {a, false, 0}}, {"A", "A"}, {"A"}, {0}},
        ChangeCase{"a once entry goes by identity, not the equal one it added in front",
                   {{addsItselfFirst, true, 0}}, {"+self"}, {"+self"}, {5, 5}},
        ChangeCase{"a once entry removed by the one before it is not called",
                   {{removesB, false, 1}, {b, true, 0}, {c, false, 0}}, {"-B", "C"}, {"-B", "C"}, {1, 0}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return "Case" + std::to_string(info.index); });

// repeat holds the negation of the once flag, kept in the sorted order: b (once, priority 5) comes
// first with false, and a and c follow with true.
TEST(EventTest, ParallelListsStayInStep) {
    Event<int> event;
    event.add(a, false, 0);
    event.add(b, true, 5);
    event.add(c, false, 0);
    EXPECT_EQ(event.priorities, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(event.repeat, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(event.listeners.size(), 3u);
}

// remove matches a free function by its pointer and a bound member by the same object and member;
// removing an entry that was never added leaves the list as it was.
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

// With a, b, a added at equal priority, removing a drops only the first entry, so the dispatch
// logs B then the second A.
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

// Two Listener objects wrapping lambdas with identical bodies are not equal. Only the object that
// was added, or a copy of it, removes the entry.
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

// The adder puts d in front and c behind during the dispatch. Neither runs in that dispatch, but
// both are counted by size() afterwards.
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

// self is first given an empty body so that the lambda assigned next can capture it by reference
// and pass it to remove. The first dispatch logs self then A, and the second logs only A.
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
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "A", "A"}));

    // This listener empties all three vectors directly mid-dispatch; the test expects a, added
    // after it, not to be called and the dispatch to finish.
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

// With several parameter types, dispatch hands each argument to the listener in order and
// unchanged.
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
