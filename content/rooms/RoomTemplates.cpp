/*
 * Builds three furnished rooms, registers them as templates and lists instances of them with the
 * environment spawner. A static table gives each room its key, colours, floor pattern and decor
 * function; the key list, the registration and AddRooms all follow it. A template makes a Shell,
 * whose tagged boxes carry the colliders, and a Decor child, then turns the root by 180 degrees,
 * so the builders work with the back wall at -z. AddRooms needs the templates registered first and
 * finds both children by name. The bounds and the floor height come from the same constants as the
 * shell.
 */
#include "content/rooms/RoomContent.h"

#include "content/props/ModelParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/EnvironmentSpawner.h"
#include "game/gameplay/PropLayers.h"

// Room layout: floor top at y = -0.9, ceiling at y = 3, walls at x = +-4 and z = -4 as built, the
// whole room then turned half a turn so the back wall stands at z = +4 and the camera side (-z)
// stays open. The floor reaches well past the walls so nothing falls forever.
namespace pz::content {

namespace {
constexpr float kFloorTop = -0.9f;
constexpr float kCeiling = 3.0f;
constexpr float kHalfWidth = 4.0f;
// Slabs grow outwards from the room's inner faces, so changing this leaves the inside as it is:
// the floor is centred at -1.0 and the right wall at x = 4.1.
constexpr float kThickness = 0.2f;
// The room is 8 across, so the floor runs 6 past each wall's inner face.
constexpr float kFloorSize = 20.0f;
// How far the home's back wall, floor and ceiling run on each side, past the room's walls.
constexpr float kWingReach = 30.0f;

// The table below fills this by position with eleven values of one type, so a new or moved field
// shifts colours without a compile error.
struct RoomColours {
    Color wall, trim, floor, floorAccent, ceiling, furniture, furnitureAccent, window, plant, decor1, decor2;
};

// Splits a 0xRRGGBB number into bytes and scales each to 0..1, fully opaque. For 0xf6e3c4 the
// bytes 246, 227 and 196 become about 0.96, 0.89 and 0.77.
Color Rgb(int hex) {
    return Color(static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                 static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
                 1.0f);
}

// A static box with a tag: the surfaces props land on and bounce off.
void AddSurface(GameObject& shell, const char* name, const char* tag, const Vector3& center,
                const Vector3& size, const PartLook& look) {
    GameObject* surface = GameObject::Create(name, &shell.GetTransform());
    surface->SetTag(tag);
    surface->GetTransform().SetLocalPosition(center);
    // The size goes to the collider and the mesh, not to the object's scale, and both are centred
    // on the object, so what is seen is what gets hit.
    surface->AddComponent<BoxCollider>()->SetSize(size);
    AddPart(*surface, "Mesh", PartShape::Box, size, look, {0, 0, 0});
}

void BuildShell(GameObject& shell, const RoomColours& c, int floorPattern) {
    // This gives 4.1, centred at 1.05, so the walls span -1.0 to 3.1 and sink 0.1 into both the
    // floor and ceiling slabs. That closes the seams.
    const float wallHeight = kCeiling - kFloorTop + kThickness;
    const float wallY = (kCeiling + kFloorTop) * 0.5f;
    const PartLook floor{c.floor, 0.1f, floorPattern, c.floorAccent, 20.0f};
    AddSurface(shell, "Floor", PropLayers::kGround, {0, kFloorTop - kThickness * 0.5f, 0},
               {kFloorSize, kThickness, kFloorSize}, floor);
    // Reaches 4.1 from the middle, half way across the walls' thickness, so no gap opens along the
    // top edge.
    AddSurface(shell, "Ceiling", PropLayers::kCeiling, {0, kCeiling + kThickness * 0.5f, 0},
               {2 * kHalfWidth + kThickness, kThickness, 2 * kHalfWidth + kThickness}, {c.ceiling, 0.05f});
    const PartLook wall{c.wall, 0.05f, 1, c.trim, 3.0f};
    AddSurface(shell, "WallRight", PropLayers::kWall, {kHalfWidth + kThickness * 0.5f, wallY, 0},
               {kThickness, wallHeight, 2 * kHalfWidth}, wall);
    AddSurface(shell, "WallLeft", PropLayers::kWall, {-kHalfWidth - kThickness * 0.5f, wallY, 0},
               {kThickness, wallHeight, 2 * kHalfWidth}, wall);
    // Wider than the room by both side walls' thickness, 8.4 in all, so it also closes the corners
    // behind them. No wall is made at +z, the side left open for the camera.
    AddSurface(shell, "WallBack", PropLayers::kWall, {0, wallY, -kHalfWidth - kThickness * 0.5f},
               {2 * kHalfWidth + 2 * kThickness, wallHeight, kThickness}, wall);
    // Skirting along the walls' feet.
    const PartLook trim{c.trim, 0.2f};
    // The strip is 0.04 deep and its centre lies 0.02 off the wall, so its back is flush with the
    // wall's face. It has no collider.
    AddPart(shell, "SkirtBack", PartShape::Box, {2 * kHalfWidth, 0.12f, 0.04f}, trim,
            {0, kFloorTop + 0.06f, -kHalfWidth + 0.02f});
    AddPart(shell, "SkirtRight", PartShape::Box, {0.04f, 0.12f, 2 * kHalfWidth}, trim,
            {kHalfWidth - 0.02f, kFloorTop + 0.06f, 0});
    // The home beyond the side walls, for a wide window's sides: a back wall, a floor and a
    // ceiling running on past the room, just behind its own surfaces. Looks only: nothing lands
    // on them.
    // The floor's tiles keep the room's size: a square as many metres across as the room's floor
    // has tiles.
    const float wingFloor = 2 * kWingReach;
    // Works out to 60 tiles over 60 metres, the same one per metre as the room's 20 over 20.
    const PartLook wingFloorLook{c.floor, 0.1f, floorPattern, c.floorAccent, wingFloor * 20.0f / kFloorSize};
    // Spans z = -4.4 to -4.2 and so touches the rear of the room's back wall without sharing a
    // visible face with it.
    AddPart(shell, "WingBack", PartShape::Box, {2 * kWingReach, wallHeight, kThickness}, {c.wall, 0.05f},
            {0, wallY, -kHalfWidth - kThickness * 1.5f});
    // Its top lies 0.02 below the room's floor; at equal height the two would flicker where they
    // overlap. It starts at the back wall and runs 60 towards the open side.
    AddPart(shell, "WingFloor", PartShape::Box, {wingFloor, kThickness, wingFloor}, wingFloorLook,
            {0, kFloorTop - kThickness * 0.5f - 0.02f, -kHalfWidth + wingFloor * 0.5f});
    AddPart(shell, "WingCeiling", PartShape::Box, {2 * kWingReach, kThickness, kWingReach},
            {c.ceiling, 0.05f}, {0, kCeiling + kThickness * 1.5f, -kHalfWidth + kWingReach * 0.5f});
}

void AddWindow(GameObject& decor, const RoomColours& c, const Vector3& center) {
    AddPart(decor, "WindowFrame", PartShape::Box, {1.6f, 1.2f, 0.06f}, {c.trim, 0.3f}, center);
    // Smaller than the frame but 0.01 deeper around the same centre, so the pane shows in front
    // with 0.075 of frame left around it.
    AddPart(decor, "WindowPane", PartShape::Box, {1.45f, 1.05f, 0.07f}, {c.window, 0.9f, 2, c.trim, 2.0f},
            center);
}

void BuildKitchenDecor(GameObject& d, const RoomColours& c) {
    const float z = -kHalfWidth + 0.35f;
    // Cabinets 0.7 wide stand 0.72 apart, at x = -3.2, -2.48, -1.76 and -1.04, which leaves a thin
    // joint between neighbours. Knobs sit just in front of the door face at z + 0.3.
    for (int i = 0; i < 4; ++i) {
        const float x = -3.2f + static_cast<float>(i) * 0.72f;
        AddPart(d, "Cabinet", PartShape::Box, {0.7f, 0.9f, 0.6f}, {c.furniture, 0.3f},
                {x, kFloorTop + 0.45f, z});
        AddPart(d, "Knob", PartShape::Sphere, {0.05f, 0.05f, 0.05f}, {c.furnitureAccent, 0.8f},
                {x + 0.25f, kFloorTop + 0.75f, z + 0.31f});
        AddPart(d, "WallCabinet", PartShape::Box, {0.7f, 0.6f, 0.35f}, {c.furniture, 0.3f},
                {x, 1.8f, -kHalfWidth + 0.18f});
    }
    // Rests on the 0.9-high cabinets and spans x = -3.55 to -0.65, the length of the whole row;
    // change it together with the loop above.
    AddPart(d, "Counter", PartShape::Box, {2.9f, 0.05f, 0.65f}, {c.furnitureAccent, 0.6f},
            {-2.1f, kFloorTop + 0.92f, z});
    AddPart(d, "Fridge", PartShape::Box, {0.8f, 1.9f, 0.7f}, {c.decor1, 0.6f},
            {2.9f, kFloorTop + 0.95f, -kHalfWidth + 0.4f});
    AddWindow(d, c, {0.9f, 1.4f, -kHalfWidth + 0.03f});
    AddPart(d, "Herbs", PartShape::Sphere, {0.3f, 0.25f, 0.3f}, {c.plant, 0.2f},
            {-1.0f, kFloorTop + 1.05f, z});
}

void BuildLivingRoomDecor(GameObject& d, const RoomColours& c) {
    const float z = -kHalfWidth + 0.5f;
    AddPart(d, "SofaSeat", PartShape::Box, {2.2f, 0.45f, 0.9f}, {c.furniture, 0.2f},
            {-1.6f, kFloorTop + 0.22f, z});
    AddPart(d, "SofaBack", PartShape::Box, {2.2f, 0.6f, 0.25f}, {c.furniture, 0.2f},
            {-1.6f, kFloorTop + 0.7f, z - 0.35f});
    // Here side is a sign: the arms are centred on the seat's two ends, 1.1 either way from its
    // middle.
    for (float side : {-1.0f, 1.0f})
        AddPart(d, "SofaArm", PartShape::Box, {0.25f, 0.65f, 0.9f}, {c.furnitureAccent, 0.2f},
                {-1.6f + side * 1.1f, kFloorTop + 0.33f, z});
    AddPart(d, "Cushion", PartShape::Sphere, {0.4f, 0.35f, 0.18f}, {c.decor1, 0.3f},
            {-2.2f, kFloorTop + 0.6f, z - 0.15f});
    // Decor has no colliders, so props come to rest on the floor underneath; at 0.02 thick the rug
    // hides very little of them.
    AddPart(d, "Rug", PartShape::Box, {3.0f, 0.02f, 2.0f}, {c.decor2, 0.05f, 1, c.trim, 6.0f},
            {0.5f, kFloorTop + 0.01f, -1.5f});
    AddPart(d, "Picture", PartShape::Box, {0.9f, 0.65f, 0.04f}, {c.decor1, 0.4f, 2, c.decor2, 3.0f},
            {1.2f, 1.6f, -kHalfWidth + 0.02f});
    AddPart(d, "FloorLampStem", PartShape::Cylinder, {0.04f, 1.6f, 0.04f}, {c.trim, 0.7f},
            {3.2f, kFloorTop + 0.8f, z});
    AddPart(d, "FloorLampShade", PartShape::Cone, {0.5f, 0.35f, 0.5f}, {c.window, 0.2f},
            {3.2f, kFloorTop + 1.7f, z});
    AddPart(d, "Plant", PartShape::Sphere, {0.6f, 0.8f, 0.6f}, {c.plant, 0.2f}, {-3.4f, kFloorTop + 0.6f, z});
}

void BuildStudyDecor(GameObject& d, const RoomColours& c) {
    const float z = -kHalfWidth + 0.25f;
    AddPart(d, "Shelf", PartShape::Box, {2.4f, 2.4f, 0.4f}, {c.furniture, 0.25f},
            {-2.3f, kFloorTop + 1.2f, z});
    const Color spines[] = {c.decor1, c.decor2, c.furnitureAccent, c.window, c.plant};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 9; ++i) {
            // Varies the book heights by a fixed rule instead of at random, so the shelf looks the
            // same each time. The first row starts 0.32, 0.44, 0.40, 0.36, and even the tallest
            // book fits the 0.58 between rows.
            const float h = 0.32f + 0.04f * static_cast<float>((i * 7 + row * 3) % 4);
            // Adding half the height puts all books of a row on one line whatever their size. The
            // colour index shifts by one with each row, so equal colours do not stack up in
            // columns.
            AddPart(d, "Spine", PartShape::Box, {0.2f, h, 0.3f}, {spines[(i + row) % 5], 0.3f},
                    {-3.3f + static_cast<float>(i) * 0.23f,
                     kFloorTop + 0.2f + static_cast<float>(row) * 0.58f + h * 0.5f, z + 0.1f});
        }
    AddPart(d, "Desk", PartShape::Box, {1.6f, 0.06f, 0.7f}, {c.furnitureAccent, 0.4f},
            {2.2f, kFloorTop + 0.75f, z + 0.2f});
    for (float side : {-0.7f, 0.7f})
        AddPart(d, "DeskLeg", PartShape::Box, {0.06f, 0.75f, 0.6f}, {c.furniture, 0.3f},
                {2.2f + side, kFloorTop + 0.37f, z + 0.2f});
    // The radius is 0.175, so the underside is at 0.785 above the floor, just over the desk top at
    // 0.78.
    AddPart(d, "Globe", PartShape::Sphere, {0.35f, 0.35f, 0.35f}, {c.window, 0.5f, 2, c.plant, 5.0f},
            {2.6f, kFloorTop + 0.96f, z + 0.2f});
    AddWindow(d, c, {1.0f, 1.6f, -kHalfWidth + 0.03f});
}

struct Room {
    const char* key;
    RoomColours colours;
    int floorPattern;
    void (*decor)(GameObject&, const RoomColours&);
};

// The registered templates keep references to these rows, so the vector has to stay constant and
// live as long as the program, which a static const local provides.
const std::vector<Room>& Rooms() {
    static const std::vector<Room> rooms = {
        {"Kitchen",
         {Rgb(0xf6e3c4), Rgb(0xd9a877), Rgb(0xe8d3b4), Rgb(0xb0855c), Rgb(0xfbeedd), Rgb(0x7fb7be),
          Rgb(0x4d7c8a), Rgb(0xcfe8ef), Rgb(0x6a994e), Rgb(0xe76f51), Rgb(0xf4a261)},
         2,
         BuildKitchenDecor},
        {"LivingRoom",
         {Rgb(0xf2d6c9), Rgb(0xc98f7a), Rgb(0xa8744c), Rgb(0x7a4f31), Rgb(0xfbefe6), Rgb(0x5c6f91),
          Rgb(0x3b4a66), Rgb(0xd6e4f0), Rgb(0x588157), Rgb(0xd62828), Rgb(0xfcbf49)},
         1,
         BuildLivingRoomDecor},
        {"Study",
         {Rgb(0x5a6b52), Rgb(0xc9a66b), Rgb(0x7d5234), Rgb(0x553722), Rgb(0xf3e6cf), Rgb(0x5e3b23),
          Rgb(0x8c5e3c), Rgb(0xbcd4e6), Rgb(0x52796f), Rgb(0xf26419), Rgb(0x9bc1bc)},
         1,
         BuildStudyDecor},
    };
    return rooms;
}
} // namespace

// Gives -4.5 to 4.5 in x and z and -1.4 to 3.5 in y. Being symmetric in x and z, the box is
// unaffected by the half turn the templates apply.
Bounds RoomBounds() {
    constexpr float kMargin = 0.5f;
    return Bounds::FromMinMax({-kHalfWidth - kMargin, kFloorTop - kMargin, -kHalfWidth - kMargin},
                              {kHalfWidth + kMargin, kCeiling + kMargin, kHalfWidth + kMargin});
}

float RoomFloorTop() {
    return kFloorTop;
}

// Registration and AddRooms both form the name here, so the prefix can be changed in one place.
std::string RoomTemplateName(const std::string& key) {
    return "Room_" + key;
}

const std::vector<std::string>& RoomKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const Room& r : Rooms())
            k.emplace_back(r.key);
        return k;
    }();
    return keys;
}

void RegisterRoomContent() {
    // RegisterPropContent also calls this, and the flag makes any further call do nothing.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const Room& room : Rooms())
        Resources::RegisterTemplate(RoomTemplateName(room.key), [&room](GameObject& root) {
            // AddRooms looks these children up by the names Shell and Decor; renaming one here
            // means renaming it there.
            GameObject* shell = GameObject::Create("Shell", &root.GetTransform());
            BuildShell(*shell, room.colours, room.floorPattern);
            GameObject* decor = GameObject::Create("Decor", &root.GetTransform());
            room.decor(*decor, room.colours);
            // The camera looks along +z, so the back wall belongs at +z.
            root.GetTransform().SetLocalEulerAngles({0, 180, 0});
        });
}

void AddRooms(EnvironmentSpawner& spawner, Transform* parent) {
    for (const std::string& key : RoomKeys()) {
        GameObject* room = Resources::Instantiate(RoomTemplateName(key), parent);
        // A room that could not be instantiated is left out and the others are still listed.
        if (!room)
            continue;
        Transform* shell = room->GetTransform().Find("Shell");
        Transform* decor = room->GetTransform().Find("Decor");
        EnvironmentSpawner::Entry entry;
        entry.key = key;
        // A missing child leaves its field in the entry as it was by default, and the entry is
        // listed all the same.
        if (shell)
            entry.environment = &shell->GetGameObject();
        if (decor)
            entry.props = &decor->GetGameObject();
        spawner.m_Environments.push_back(std::move(entry));
    }
    // Comes after the loop so that it covers all the rooms just added, not only the first ones.
    spawner.ShowRoom("");
}

} // namespace pz::content
