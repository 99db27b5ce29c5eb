/*
 * Checks that Init sets a light's fields whatever its memory held, and that SetDirection leaves
 * the rest of the light alone.
 */
#include "engine/render/Light.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Light, InitGivesTheDirectionalDefault)
{
    CLight light;
    // The non-zero fill matters for the zeros checked below: they can only come from Init, not
    // from memory that happened to be clear.
    std::memset(static_cast<void*>(&light), 0x55, sizeof light); // whatever was there before
    light.Init();
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_EQ(light.Diffuse.a, 1.0f);
    EXPECT_EQ(light.Ambient.g, 0.6f);
    EXPECT_EQ(light.Ambient.a, 1.0f);
    EXPECT_EQ(light.Specular.r, 0.0f);
    EXPECT_EQ(light.Direction.x, -1.0f);
    EXPECT_EQ(light.Direction.y, -1.0f);
    EXPECT_EQ(light.Direction.z, -1.0f);
    EXPECT_EQ(light.Range, 1000.0f);
    EXPECT_EQ(light.Falloff, 0.0f);
    EXPECT_EQ(light.Attenuation0, 0.0f);
    EXPECT_EQ(light.Phi, 0.0f);
}

TEST(Light, SetDirectionChangesOnlyTheDirection)
{
    CLight light;
    light.Init();
    CLight before = light;
    light.SetDirection(0.0f, -1.0f, 0.0f);
    before.Direction = {0.0f, -1.0f, 0.0f};
    // Comparing the whole object also covers the fields that no test names.
    EXPECT_EQ(std::memcmp(&light, &before, sizeof light), 0);
}
