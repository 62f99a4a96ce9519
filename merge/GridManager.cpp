/*
 * Moves the player's arrangement between three forms: units on tiles, the tokens in
 * stringRawFriendlyData and the saved string. Saving goes from tiles to tokens and string, loading
 * from string to tokens, and displaying from tokens to new units on tiles. ResetGrid runs the
 * loading way after emptying both grids and opens the trigger again for the next crowd. The pair
 * search works on the tokens rather than the tiles, so the tokens must be refreshed by a save or
 * load after a change before it is asked.
 */
#include "merge/GridManager.h"

#include <algorithm>
#include <map>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/TutorialManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTweens.h"
#include "runner/CameraFollow.h"
#include "runner/PlayerManager.h"

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using Quarrytide::Character::Class_Character;

namespace {

constexpr float kFadeSeconds = 1.0f;

Vec2 Cell(size_t row, size_t column) {
    return {static_cast<float>(row), static_cast<float>(column)};
}

std::string CellText(size_t row, size_t column) {
    return "[" + std::to_string(row) + "," + std::to_string(column) + "]";
}

// The token without the blank the save step leaves behind it.
std::string_view Bare(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n')) token.remove_suffix(1);
    while (!token.empty() && (token.front() == ' ' || token.front() == '\n')) token.remove_prefix(1);
    return token;
}

// Ids other than "null" that stand in more than one cell, in the order they first appear.
std::vector<std::string> RepeatedIds(const FriendlyTokenGrid& tokens) {
    // The map sorts by id, so this vector carries the order of first appearance, which matters to
    // the tutorial check that takes the front entry.
    std::vector<std::string> order;
    std::map<std::string, int, std::less<>> counts;
    for (const auto& row : tokens)
        for (const auto& token : row) {
            std::string_view id = Bare(token);
            if (id.empty() || id == kEmptyGridToken) continue;
            auto [it, fresh] = counts.try_emplace(std::string(id), 0);
            if (fresh) order.push_back(it->first);
            ++it->second;
        }
    // Tokens pm2, pm1, pm1, pm2, pm3 leave pm2 and pm1, in that order.
    std::erase_if(order, [&](const std::string& id) { return counts[id] < 2; });
    return order;
}

Class_Character* UnitOn(const GridTile& tile) {
    // Null for an empty tile and also for an occupant without a Class_Character; the emptiness
    // test must come first because currentCharacter is dereferenced after it.
    return tile.IsEmpty() ? nullptr : tile.currentCharacter->GetComponent<Class_Character>();
}

void SetAlpha(platform::Renderer& r, float alpha) {
    if (platform::MaterialPtr m = r.material()) {
        platform::Color c = m->color();
        c.a = alpha;
        m->SetColor(c);
    }
}

}  // namespace

void GridManager::Awake() {
    SharedInstance::RegisterFirst(instance, this);
}

size_t GridManager::ColumnCount() const {
    // Rows may differ in length and the longest one counts, so code looping up to this number must
    // still check each row's own size.
    size_t columns = 0;
    for (const auto& row : gridFriendly) columns = std::max(columns, row.size());
    return columns;
}

std::vector<Ref<GridFriendly>> GridManager::EmptyFriendlyTiles() const {
    std::vector<Ref<GridFriendly>> empty;
    // Testing before decrementing lets the unsigned counters run down to 0 and stop without
    // wrapping around.
    for (size_t c = ColumnCount(); c-- > 0;)
        for (size_t r = gridFriendly.size(); r-- > 0;) {
            if (c >= gridFriendly[r].size()) continue;
            const Ref<GridFriendly>& tile = gridFriendly[r][c];
            if (tile && tile->IsEmpty()) empty.push_back(tile);
        }
    return empty;
}

bool GridManager::IsFullPos() const {
    // A grid without tiles also counts as full, as there is nothing to hand out.
    return EmptyFriendlyTiles().empty();
}

void GridManager::OnTriggerEnter(platform::Collider& other) {
    // Only the first collider tagged "Player" gets through; the rest of the crowd is turned away
    // until ResetGrid clears the flag.
    if (isTriggered || !other.gameObject().CompareTag("Player")) return;
    isTriggered = true;
    std::vector<Ref<GridFriendly>> emptyPos = EmptyFriendlyTiles();
    if (PlayerManager* player = PlayerManager::instance.Get()) player->triggerFormationToGrid(emptyPos);
    if (CameraFollow* camera = CameraFollow::instance.Get()) camera->triggerMergeCamera();
    // Switched off together with the flag being set; ResetGrid has to undo both for the next
    // arrival to be noticed.
    if (auto* volume = boxCollider.Get()) volume->SetEnabled(false);
}

GameObject* GridManager::PlaceUnit(const platform::Template& unitTemplate, GridTile& tile, GameObject* pool,
                                   std::string_view what) {
    if (!unitTemplate.Valid()) {
        platform::Debug::LogError(std::string(what) + ": no unit template");
        return nullptr;
    }
    GameObject* unit =
        platform::Instantiate(unitTemplate, tile.transform().position(), platform::Quat::Identity(), pool);
    if (!unit) return nullptr;
    // The pools sit under the grid, so the grid's own scale would otherwise apply twice.
    platform::Vec3 own = transform().localScale();
    // With a grid scale of 2, a unit of scale 1 gets the local scale 0.5 and shows at 1 again
    // under the grid. An axis on which the grid's scale is 0 is left undivided.
    platform::Vec3 s = unit->transform().localScale();
    auto divide = [](float v, float by) { return by != 0 ? v / by : v; };
    unit->transform().SetLocalScale({divide(s.x, own.x), divide(s.y, own.y), divide(s.z, own.z)});
    // The tile's link to its unit is what saving reads, so a unit placed without it would be
    // missing from the saved string.
    tile.currentCharacter = unit;
    return unit;
}

bool GridManager::SpawnOnFirstEmptyTile(const std::vector<platform::Template>& list, int index,
                                        std::string_view what) {
    std::vector<Ref<GridFriendly>> empty = EmptyFriendlyTiles();
    if (empty.empty()) {
        platform::Debug::Log("No More Space");
        return false;
    }
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        platform::Debug::LogError(std::string(what) + ": no unit template at index " + std::to_string(index));
        return false;
    }
    // The front entry is the last row of the last column that still has room, so that column fills
    // first, from its last row upwards.
    GameObject* unit = PlaceUnit(list[static_cast<size_t>(index)], *empty.front(), friendPool.Get(), what);
    if (!unit) return false;
    if (auto* drag = unit->GetComponent<Drag>()) drag->SetEnabled(true);
    unit->SetTag("Player");
    return true;
}

void GridManager::RefreshTutorialAfterPurchase() {
    // Saving must come first: loading reads the stored string back into the tokens and would
    // otherwise restore the arrangement from before the purchase. The guide hand follows once
    // tokens and tiles agree.
    SaveFriendlyGridData();
    LoadFriendlyGridData();
    if (TutorialManager* tutorial = TutorialManager::instance.Get()) {
        tutorial->HideGuideHand();
        tutorial->ShowGuideHandStage1();
    }
}

void GridManager::SpawmOneMeleeChar() {
    // Index 0 is the level 1 unit. The save and the tutorial refresh are skipped when nothing was
    // placed.
    if (SpawnOnFirstEmptyTile(listMeleeChar, 0, "SpawmOneMeleeChar")) RefreshTutorialAfterPurchase();
}

void GridManager::SpawmOneRangedChar() {
    if (SpawnOnFirstEmptyTile(listRangeChar, 0, "SpawmOneRangedChar")) RefreshTutorialAfterPurchase();
}

void GridManager::SpawmMeleeSodier(int k) {
    // Unlike a purchase, this does not save, so tokens and stored string do not know the new unit
    // until the next SaveFriendlyGridData.
    SpawnOnFirstEmptyTile(listMeleeChar, k, "SpawmMeleeSodier");
}

void GridManager::SpawmRangeSodier(int k) {
    SpawnOnFirstEmptyTile(listRangeChar, k, "SpawmRangeSodier");
}

void GridManager::SaveFriendlyGridData() {
    stringRawFriendlyData.resize(gridFriendly.size());
    std::string text;
    for (size_t r = 0; r < gridFriendly.size(); ++r) {
        stringRawFriendlyData[r].resize(gridFriendly[r].size());
        for (size_t c = 0; c < gridFriendly[r].size(); ++c) {
            const Ref<GridFriendly>& tile = gridFriendly[r][c];
            // A missing tile, an empty one and an occupant without a Class_Character all end up as
            // "null", so each cell still writes exactly one token and the later cells keep their
            // places.
            Class_Character* unit = tile ? UnitOn(*tile) : nullptr;
            // The default character is not kept: the next run starts without it.
            std::string token = unit && unit->ID != GridManager::CharacterID::PlayerDefalut
                                    ? unit->ID
                                    : std::string(kEmptyGridToken);
            text += token + ' ';
            // Tokens carry a trailing blank after a save but none after a load, which is why their
            // readers pass them through Bare.
            stringRawFriendlyData[r][c] = token + ' ';
        }
        text += '\n';
    }
    VariableSystem::friendlyGridCharaterString(text);
}

void GridManager::LoadFriendlyGridData() {
    stringRawFriendlyData.resize(gridFriendly.size());
    size_t cells = 0;
    // Gives the tokens the shape of the current grid before dealing, because the pieces are dealt
    // to whatever cells the token grid has.
    for (size_t r = 0; r < gridFriendly.size(); ++r) {
        stringRawFriendlyData[r].resize(gridFriendly[r].size());
        cells += gridFriendly[r].size();
    }
    std::vector<std::string> pieces = SplitFriendlyGridString(VariableSystem::friendlyGridCharaterString());
    // With 18 pieces for 20 cells, 18 are dealt, the last two cells become "null" and the error
    // below is logged. Surplus pieces are dropped without a message.
    size_t dealt = DealFriendlyGridPieces(pieces, stringRawFriendlyData);
    // The stored string is left as it is: the next save from the merge phase rewrites it whole.
    if (dealt < cells)
        platform::Debug::LogError("LoadFriendlyGridData: the saved grid holds " +
                                  std::to_string(pieces.size()) + " pieces for " + std::to_string(cells) +
                                  " cells; the rest stay empty");
}

void GridManager::DisplayFriendlyGridCharacter() {
    std::vector<std::string> bad;
    // Tokens and tiles are separate arrays, so both sizes limit the loops.
    for (size_t r = 0; r < stringRawFriendlyData.size() && r < gridFriendly.size(); ++r) {
        for (size_t c = 0; c < stringRawFriendlyData[r].size() && c < gridFriendly[r].size(); ++c) {
            std::string_view token = Bare(stringRawFriendlyData[r][c]);
            FriendlyGridToken unit = ReadFriendlyGridToken(token);
            if (unit.kind == FriendlyGridToken::Kind::Empty) continue;
            // A malformed token also lands on the ranged list here, but `known` below is false for
            // it, so nothing is taken from that list.
            const auto& list = unit.kind == FriendlyGridToken::Kind::Melee ? listMeleeChar : listRangeChar;
            GridFriendly* tile = gridFriendly[r][c].Get();
            // Level n stands at index n - 1, so "pm10" takes entry 9. The order of the tests
            // matters: the level is checked against 1 and the list's size before it is used as an
            // index.
            bool known = unit.kind != FriendlyGridToken::Kind::Malformed && unit.level >= 1 &&
                         static_cast<size_t>(unit.level) <= list.size() &&
                         list[static_cast<size_t>(unit.level - 1)].Valid();
            if (!known || !tile) {
                // Bad cells are gathered into one message, and the good ones after them are still
                // built.
                bad.push_back("\"" + std::string(token) + "\" at " + CellText(r, c));
                continue;
            }
            PlaceUnit(list[static_cast<size_t>(unit.level - 1)], *tile, friendPool.Get(),
                      "DisplayFriendlyGridCharacter");
        }
    }
    if (!bad.empty()) {
        std::string cells;
        for (const std::string& b : bad) cells += (cells.empty() ? "" : ", ") + b;
        platform::Debug::LogError("DisplayFriendlyGridCharacter: no unit for " + cells +
                                  "; those cells stay empty");
    }
}

void GridManager::DisplayEnemyGridCharacter() {
    if (!enemyData) {
        platform::Debug::LogError("DisplayEnemyGridCharacter: no enemy formation set");
        return;
    }
    for (size_t r = 0; r < enemyData->enemyPos.size(); ++r) {
        for (size_t c = 0; c < enemyData->enemyPos[r].size(); ++c) {
            const platform::Template& t = enemyData->enemyPos[r][c];
            // An invalid template is how the formation marks a free cell, so it is passed over
            // without an error.
            if (!t.Valid()) continue;
            GridEnemy* tile =
                r < gridEnemy.size() && c < gridEnemy[r].size() ? gridEnemy[r][c].Get() : nullptr;
            if (!tile) {
                platform::Debug::LogError("DisplayEnemyGridCharacter: no enemy tile at " + CellText(r, c));
                continue;
            }
            PlaceUnit(t, *tile, enemyPool.Get(), "DisplayEnemyGridCharacter");
        }
    }
}

void GridManager::DestroyUnitsUnder(GameObject* pool) {
    if (!pool) return;
    for (const auto& child : pool->children()) platform::Destroy(child.get());
}

void GridManager::ClearTiles() {
    for (auto& row : gridEnemy)
        for (auto& tile : row)
            if (tile) tile->currentCharacter.Reset();
    for (auto& row : gridFriendly)
        for (auto& tile : row)
            if (tile) tile->currentCharacter.Reset();
}

void GridManager::ResetGrid() {
    // Units and tile links go before anything is built, since PlaceUnit writes the links anew and
    // a later clearing would wipe them. The player's units come back from the saved string, so an
    // arrangement that was not saved is lost here.
    DestroyUnitsUnder(enemyPool.Get());
    DestroyUnitsUnder(friendPool.Get());
    ClearTiles();

    DisplayEnemyGridCharacter();
    // Has to precede the player's display step, which builds from the tokens this call fills.
    LoadFriendlyGridData();
    DisplayFriendlyGridCharacter();

    if (auto* volume = boxCollider.Get()) volume->SetEnabled(true);
    isTriggered = false;

    for (const auto& renderer : allGridRenderers) {
        if (!renderer) continue;
        // A fade still running from the last fight must not take the grid away again.
        platform::tween::Kill(renderer.Get());
        SetAlpha(*renderer, 1);
    }
}

void GridManager::FadeOutGrid() {
    for (const auto& ref : allGridRenderers) {
        platform::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        platform::MaterialPtr m = renderer->material();
        if (!m) continue;
        // The material pointer is captured by value because `m` ends with this loop pass while the
        // tween runs on. Setting the renderer as target is what lets ResetGrid stop the fade.
        platform::tween::ToAlpha([m] { return m->color(); }, [m](platform::Color c) { m->SetColor(c); }, 0.0f,
                                 kFadeSeconds)
            ->SetTarget(renderer);
    }
}

void GridManager::CheckIfThereIsAnySameCharForTutorial(bool& isHaveSameChar, Vec2& firstPos,
                                                       Vec2& secondPos) const {
    // Without a pair both positions stay (0, 0), which is also a real cell, so the flag must be
    // read before them.
    isHaveSameChar = false;
    firstPos = secondPos = Vec2{0, 0};
    std::vector<std::string> repeated = RepeatedIds(stringRawFriendlyData);
    if (repeated.empty()) return;
    int found = 0;
    for (size_t r = 0; r < stringRawFriendlyData.size() && found < 2; ++r)
        for (size_t c = 0; c < stringRawFriendlyData[r].size() && found < 2; ++c) {
            // Only the first repeated id is looked for. With pm1, pr1 in row 0 and pr1, pm1 in row
            // 1, pm1 is chosen, giving (0, 0) and (1, 1). An id listed as repeated stands in at
            // least two cells, so both positions get filled.
            if (Bare(stringRawFriendlyData[r][c]) != repeated.front()) continue;
            (found == 0 ? firstPos : secondPos) = Cell(r, c);
            ++found;
        }
    isHaveSameChar = true;
}

void GridManager::ShowEffectIfThereIsAnySameChar() {
    // All hints go off first, so a tile whose unit has lost its partner does not keep an old one.
    for (auto& row : gridFriendly)
        for (auto& tile : row)
            if (tile) tile->HideMergeEffect();
    std::vector<std::string> repeated = RepeatedIds(stringRawFriendlyData);
    if (repeated.empty()) return;
    for (size_t r = 0; r < stringRawFriendlyData.size() && r < gridFriendly.size(); ++r)
        for (size_t c = 0; c < stringRawFriendlyData[r].size() && c < gridFriendly[r].size(); ++c) {
            GridFriendly* tile = gridFriendly[r][c].Get();
            Class_Character* unit = tile ? UnitOn(*tile) : nullptr;
            // The id comes from the tokens but the level from the unit on the tile, so both must
            // describe the same arrangement for the hint to fit.
            std::string_view id = Bare(stringRawFriendlyData[r][c]);
            // Level 10 is the top: nothing left to merge into.
            if (!unit || unit->Level > 9) continue;
            if (std::find(repeated.begin(), repeated.end(), id) != repeated.end()) tile->ShowMergeEffect();
        }
}

void GridManager::CheckNullAndUnnullGrid(Vec2& targetPos, Vec2& sourcePos) const {
    // An empty grid leaves both at (0, 0), the same value as the first cell.
    targetPos = sourcePos = Vec2{0, 0};
    size_t columns = ColumnCount();
    // A short row or a missing tile counts as not occupied, so the search for a free place below
    // must also check that the tile exists. `r` is not checked here and must be below the row
    // count.
    auto occupied = [&](size_t r, size_t c) {
        return c < gridFriendly[r].size() && gridFriendly[r][c] && !gridFriendly[r][c]->IsEmpty();
    };
    for (size_t c = 0; c < columns; ++c) {
        for (size_t r = 0; r < gridFriendly.size(); ++r) {
            if (!occupied(r, c)) continue;
            // The breaks below leave only the row loop, so a unit in a later column overwrites
            // this: the source ends up in the last column that holds a unit.
            sourcePos = Cell(r, c);
            Class_Character* unit = UnitOn(*gridFriendly[r][c]);
            if (!unit || unit->myClass != MyClass::Range) {
                targetPos = Cell(r, 0);
                break;
            }
            // A ranged unit is shown a free place in the three front rows of its own column.
            bool placed = false;
            for (size_t front = 0; front < 3 && front < gridFriendly.size(); ++front) {
                // With a lone ranged unit at [4,3], row 0 of column 3 is free, so the target is
                // (0, 3) and the source (4, 3).
                if (c < gridFriendly[front].size() && gridFriendly[front][c] && !occupied(front, c)) {
                    targetPos = Cell(front, c);
                    placed = true;
                    break;
                }
            }
            // When the front rows of the column are taken, the scan goes on to the next unit
            // further down the same column.
            if (placed) break;
        }
    }
}
