/*
 * Checks the two singleton templates, the pointer-clearing delete macros and the empty start of
 * Root. A Singleton registers itself in its constructor and unregisters in its destructor, whether
 * GetSingleton or a plain new-expression built it, and can be built again after deletion.
 * NoParamSingleton instead keeps one object and runs its Init once. Tests that build a Singleton
 * in this process delete it again, since a leftover would trip the check against a second
 * instance.
 */
#include "common/base/NoParamSingleton.h"
#include "common/base/SafeDelete.h"
#include "common/base/Singleton.h"
#include "common/runtime/Root.h"
#include "core/IReferenceCounted.h"

#include <gtest/gtest.h>

namespace {

class Manager : public Singleton<Manager>
{
public:
    int value = 7;
};

// Singleton second among polymorphic bases, as managers with an interface are:
// the registered pointer must be the whole object's, not its base's address.
class Listener
{
public:
    virtual ~Listener() {}
    virtual int Heard() const { return 0; }
    int pad[3] = {};
};

class Mixed : public Listener, public Singleton<Mixed>
{
public:
    int Heard() const override { return heard; }
    int heard = 5;
};

class State : public NoParamSingleton<State>
{
public:
    bool Init()
    {
        ++inits;
        // Differs from the member's initial 0, so the count shows whether Init ran before the
        // first use.
        hits = 10;
        return true;
    }
    int hits = 0;
    int inits = 0;
};

TEST(Singleton, CreatedOnFirstUseAndDeletedExplicitly)
{
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* first = Manager::GetSingleton();
    EXPECT_EQ(Manager::GetSingletonPtr(), first);
    EXPECT_EQ(Manager::Instance(), first);
    // Instance() returns a reference to the registered pointer, so the macro can delete through it
    // and set it to null.
    SAFE_DELETE(Manager::Instance());
    EXPECT_EQ(Manager::Instance(), nullptr);
    // A later use builds it again.
    EXPECT_EQ(Manager::GetSingleton()->value, 7);
    SAFE_DELETE(Manager::Instance());
}

TEST(SingletonDeathTest, SecondInstanceAndDoubleDeletionFailTheirChecks)
{
    EXPECT_DEATH(
        {
            Manager::GetSingleton();
            new Manager();
        },
        "Singleton\\.h:17: .*Assertion `!msSingleton' failed");
    // Two plain new-expressions, the first never looked up.
    EXPECT_DEATH(
        {
            new Mixed();
            new Mixed();
        },
        "Singleton\\.h:17: .*Assertion `!msSingleton' failed");
    // Clearing the registration by hand leaves the destructor with nothing registered, as a second
    // deletion would find it.
    EXPECT_DEATH(
        {
            Manager* m = Manager::GetSingleton();
            Manager::Instance() = nullptr;
            delete m;
        },
        "Singleton\\.h:22: .*Assertion `msSingleton' failed");
}

TEST(Singleton, PolymorphicSecondBaseRegistersTheWholeObject)
{
    Mixed* made = Mixed::GetSingleton();
    EXPECT_EQ(made->Heard(), 5);
    EXPECT_EQ(Mixed::Instance(), made);
    // Going through the first base and a virtual call only works if the registered address is that
    // of the whole object.
    EXPECT_EQ(static_cast<Listener*>(Mixed::GetSingletonPtr())->Heard(), 5);
    SAFE_DELETE(Mixed::Instance());
    EXPECT_EQ(Mixed::Instance(), nullptr);

    // Built by a plain new-expression, as the application builds its media player.
    Mixed* direct = new Mixed();
    // The constructor has already registered the object, so the lookup finds it and builds no
    // second one.
    EXPECT_EQ(Mixed::GetSingleton(), direct);
    SAFE_DELETE(Mixed::Instance());

    // Deleted before anyone looked it up: a later use builds a new one.
    delete new Mixed();
    // No macro nulls the pointer here; the destructor alone has cleared it.
    EXPECT_EQ(Mixed::Instance(), nullptr);
    EXPECT_EQ(Mixed::GetSingleton()->heard, 5);
    SAFE_DELETE(Mixed::Instance());
}

TEST(NoParamSingleton, OneObjectForTheWholeProcessInitialisedOnce)
{
    State::GetSingletonPtr()->hits++;
    State::GetSingletonPtr()->hits++;
    // Init set 10 on the first access and the two increments make 12; a second Init would have put
    // the count back to 10.
    EXPECT_EQ(State::GetSingletonPtr()->hits, 12);
    EXPECT_EQ(State::GetSingletonPtr()->inits, 1);
}

TEST(SafeDelete, EachHelperLeavesThePointerNull)
{
    int* one = new int(3);
    SAFE_DELETE(one);
    EXPECT_EQ(one, nullptr);
    // The pointer is null by now, and deleting null does nothing.
    SAFE_DELETE(one);

    int* many = new int[4];
    SAFE_DELETE_ARRAY(many);
    EXPECT_EQ(many, nullptr);

    struct Counted : vuz::IReferenceCounted {
    };
    Counted* shared = new Counted;
    // The count goes from 1 to 2, and SAFE_DROP brings it back to 1. The macro nulls only the copy
    // it is given, so shared stays usable.
    shared->grab();
    Counted* holder = shared;
    SAFE_DROP(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(shared->getReferenceCount(), 1);
    Counted* none = nullptr;
    SAFE_DROP(none);
    EXPECT_EQ(none, nullptr);
    // Gives up the last reference, which deletes the object.
    shared->drop();
}

TEST(Root, StartsEmptyAndIsReleasedWithTheSingletons)
{
    Root* root = Root::GetSingleton();
    EXPECT_EQ(root->m_device, nullptr);
    EXPECT_EQ(root->m_driver, nullptr);
    EXPECT_EQ(root->m_graphics, nullptr);
    EXPECT_EQ(root->m_application, nullptr);
    EXPECT_EQ(root->m_sceneManager, nullptr);
    EXPECT_EQ(root->m_camera, nullptr);
    EXPECT_EQ(root->m_keyboard, nullptr);
    root->RegisterSceneManager(nullptr);
    SAFE_DELETE(Root::Instance());
    EXPECT_EQ(Root::Instance(), nullptr);
}

} // namespace
