/*
 * Gives each derived test a freshly created 320 by 480 ES 1 driver, plus getters that ask GL
 * itself rather than the driver. Context is a member, so it exists before SetUp creates the driver
 * and outlives the drop in TearDown. The call counter is reset last, which keeps start-up calls
 * out of a test's counts.
 */
#pragma once

// The GL ES 1 driver made on a headless context, for tests that check the GL
// state and pixels it leaves behind.

#include "GLESContext.h"
#include "GraphicsRequired.h"

#include "video/CCommonGLDriver.h"
#include "video/COpenGLESDriver.h"
#include "video/GLCallCounter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace test {

class GLDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(Context);
        Driver = static_cast<vuz::video::CCommonGLDriver*>(
            vuz::video::createOpenGLES1Driver({320, 480}, 0, 32, false, nullptr, false, false));
        ASSERT_NE(Driver, nullptr);
        vuz::video::glCallCounter().reset();
    }

    void TearDown() override
    {
        // Driver is still null when SetUp stopped before creating it.
        if (Driver)
            Driver->drop();
    }

    static GLint getInt(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    static GLfloat getFloat(GLenum name)
    {
        GLfloat value = 0;
        glGetFloatv(name, &value);
        return value;
    }

    static GLint getEnv(GLenum unit, GLenum name)
    {
        // GL answers for the active unit. Afterwards unit 0 is made active, whichever unit was
        // active before.
        glActiveTexture(unit);
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        glActiveTexture(GL_TEXTURE0);
        return value;
    }

    static GLfloat getEnvF(GLenum unit, GLenum name)
    {
        glActiveTexture(unit);
        GLfloat value = 0;
        glGetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        glActiveTexture(GL_TEXTURE0);
        return value;
    }

    GLESContext Context{320, 480};
    vuz::video::CCommonGLDriver* Driver = nullptr;
};

} // namespace test
