/*
 * Binds resources the manager has loaded to named globals, one group at a time, and draws the
 * loading screen while scopes load. Each group function builds a static table once, pairing a
 * manager id with the address of the global it fills, in four lists (fonts, images, sounds,
 * effects) that FetchGroup reads in that order. LoadMenuAndGryph installs DrawLoadingScreen as the
 * manager's loading callback, registers the "Menu" and "Gryph" scopes with the panel, then loads
 * each scope and fetches its group only after that load returns. DrawLoadingScreen polls input on
 * every call but draws a frame at most every 35 ms, always including the last one. It keeps its
 * timing in lastLoadingFrameMs, and it shares ResManager and the globals with the rest of the
 * program.
 */
#include "content/ResourceCatalogue.h"

#include "content/TResManager.h"
#include "core/GameClock.h"
#include "core/QuitRequest.h"
#include "core/TGraphicsState.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"

// Fonts are assigned only by FetchGroup, from the manager's image fonts. Until a fetch they hold
// their default value, which is why the loading frame tests FONT_MAIN before using it.
FontPtr FONT_MENU, FONT_MAIN, FONT_BIG,
    FONT_01, FONT_02, FONT_03,
    FONT_POINTS, FONT_BUTTONBIG, FONT_BUTTONLITTLE,
    FONT_HELP, FONT_HELP_B, FONT_HYPERLINK,
    FONT_NORMAL14, FONT_USERLIST;
// Images of the init group: loading-screen parts and particles. LoadingStone, drawn on the same
// screen, is loaded separately rather than through this list.
ImagePtr IMAGE_LOADING_BACK, IMAGE_LOADING_FULL, IMAGE_LOADING_EMPTY,
    IMAGE_LOADING_stone, IMAGE_PARTICLE_01, IMAGE_PARTICLE_02,
    IMAGE_PARTICLE_03, IMAGE_PARTICLE_04, IMAGE_PARTICLE_05,
    IMAGE_PARTICLE_06, IMAGE_PARTICLE_07, IMAGE_PARTICLE_08,
    IMAGE_PARTICLE_09, IMAGE_PARTICLE_10;
// Effects appear only in InitGroup's effects list, the fourth list of a group.
EffectPtr EFFECT_NOTE, EFFECT_BUTTON, EFFECT_COUNTER,
    EFFECT_LINE, EFFECT_MAP, EFFECT_BONUS50,
    EFFECT_NOTE_GOLD, EFFECT_BONUS50_PICK, EFFECT_MELODY,
    EFFECT_LONGCHILD, EFFECT_NOTE_STAR, EFFECT_STARSLONG,
    EFFECT_water, EFFECT_IMPULSE_STAR, EFFECT_IMPULSE_LONGNOTE,
    EFFECT_IMPULSE_MELODY;
// Images filled by ZarGroup, which lists images alone.
ImagePtr IMAGE_ZAR_SPLASH1, IMAGE_ZAR_SPLASH2, IMAGE_ZAR_LOGO_A,
    IMAGE_ZAR_LOGO_NA;
// Menu images, each listed once in MenuGroup. The table order differs from the declaration order
// (the FREEPLAY pair comes last there), which does not matter because every entry names its own
// global.
ImagePtr IMAGE_MENU_BACK_LAYER1, IMAGE_MENU_BACK, IMAGE_MENU_ANIMAL_1,
    IMAGE_MENU_ANIMAL_2, IMAGE_MENU_ANIMAL_3, IMAGE_MENU_SUN,
    IMAGE_MENU_EYE_LEFT, IMAGE_MENU_EYE_RIGHT, IMAGE_MENU_EYE_ZRACHOK,
    IMAGE_MENU_MODE1, IMAGE_MENU_MODE1_ON, IMAGE_MENU_BUTTONBACK,
    IMAGE_MENU_BUTTONBACK_ON, IMAGE_MENU_FRAME, IMAGE_MENU_LOGO,
    IMAGE_MENU_BUTTON2, IMAGE_MENU_BUTTON2_ON, IMAGE_MENU_OPTIONS,
    IMAGE_MENU_OPTIONS_ON, IMAGE_MENU_SCORES, IMAGE_MENU_SCORES_ON,
    IMAGE_MENU_EXIT, IMAGE_MENU_EXIT_ON, IMAGE_MENU_FREEPLAY, IMAGE_MENU_FREEPLAY_ON, IMAGE_MENU_HELP,
    IMAGE_MENU_HELP_ON, IMAGE_MENU_BUTTON1, IMAGE_MENU_BUTTON1_ON,
    IMAGE_FORMS_SCROLL_EMPTY, IMAGE_FORMS_SCROLL_FULL, IMAGE_FORMS_SCROLL_MARKER,
    IMAGE_FORMS_CHECKBOX_ON, IMAGE_FORMS_CHECKBOX_OFF, IMAGE_DIALOG,
    IMAGE_DIALOG_UP, IMAGE_DIALOG_DOWN, IMAGE_DIALOG_LEFT,
    IMAGE_DIALOG_RIGHT, IMAGE_BUTTON_D, IMAGE_BUTTON_D_ON,
    IMAGE_BUTTON_D_ON_CLICK, IMAGE_OPTIONS_LABEL, IMAGE_EXIT_LABEL,
    IMAGE_PLAYER_LABEL, IMAGE_MENUOFF, IMAGE_MENUON,
    IMAGE_NEXTOFF, IMAGE_NEXTON, IMAGE_REPLAYOFF,
    IMAGE_REPLAYON, IMAGE_STORY_BACK, IMAGE_STORY_ISLANDS,
    IMAGE_STORY_POINT, IMAGE_STORY_LOCKED, IMAGE_STORY_LEVELSTAR,
    IMAGE_STORY_STAR, IMAGE_STORY_HIGHLIGHT, IMAGE_STORY_001,
    IMAGE_STORY_002, IMAGE_STORY_003, IMAGE_STORY_004,
    IMAGE_STORY_005, IMAGE_STORY_006, IMAGE_STORY_007,
    IMAGE_STORY_008, IMAGE_STORY_009, IMAGE_RESULT_LABEL,
    IMAGE_RESULT_GAMEOVER, IMAGE_RESULT_STAR, IMAGE_RESULT_STAR_EMPTHY,
    IMAGE_RESULT_HISCORE, IMAGE_HELP_LABEL, IMAGE_HELP_RIGHTOFF,
    IMAGE_HELP_RIGHTON, IMAGE_HELP_LEFTON, IMAGE_HELP_LEFTOFF,
    IMAGE_HELP_01, IMAGE_HELP_02, IMAGE_HELP_03,
    IMAGE_HELP_04, IMAGE_HELP_05, IMAGE_HELP_06,
    IMAGE_PRIZES_5LINES, IMAGE_PRIZES_5MELODY, IMAGE_PRIZES_5STARS,
    IMAGE_PRIZES_10LINES, IMAGE_PRIZES_10MELODY, IMAGE_PRIZES_10SERIES,
    IMAGE_PRIZES_10STARS, IMAGE_PRIZES_15MELODY, IMAGE_PRIZES_20SERIES,
    IMAGE_PRIZES_40SERIES, IMAGE_PRIZES_100SERIES, IMAGE_PRIZES_ALLNOTES,
    IMAGE_PRIZES_LINES, IMAGE_PRIZES_LONG, IMAGE_PRIZES_MELODY,
    IMAGE_PRIZES_NOTES, IMAGE_PRIZES_x2, IMAGE_PRIZES_x4;
// Filled from MenuGroup's sounds list once the "Menu" scope has loaded.
SoundPtr SOUND_MENU_BACK_SONG, SOUND_MENU_DIALOGOPEN, SOUND_MENU_MAIN_CLOSE,
    SOUND_MENU_MAIN_OPEN, SOUND_MENU_MAP_OPEN;
// Images of GryphGroup, fetched by LoadMenuAndGryph after the "Gryph" scope loads.
ImagePtr IMAGE_GRYPH_BAT_MAIN, IMAGE_GRYPH_BAT_GOLD, IMAGE_GRYPH_BAT_SILVER,
    IMAGE_GRYPH_BAT_X2, IMAGE_GRYPH_BAT_X4, IMAGE_GRYPH_STAR,
    IMAGE_GRYPH_LIGHTSFX, IMAGE_GRYPH_LINE_LIGHT_1, IMAGE_GRYPH_LINE_LIGHT_2,
    IMAGE_GRYPH_LINE_LIGHT_3, IMAGE_GRYPH_LINE_LIGHT_4, IMAGE_GRYPH_LINE_LIGHT_5,
    IMAGE_GRYPH_LINE_BAD_1, IMAGE_GRYPH_LINE_BAD_2, IMAGE_GRYPH_LINE_BAD_3,
    IMAGE_GRYPH_LINE_BAD_4, IMAGE_GRYPH_LINE_BAD_5, IMAGE_GRYPH_GOLD_FLARE,
    IMAGE_GRYPH_EYE_FX1, IMAGE_GRYPH_EYE_FX2, IMAGE_ITEM_GOLD_LIGHT,
    IMAGE_ITEM_NOTE_1, IMAGE_ITEM_NOTE_2, IMAGE_ITEM_NOTE_3,
    IMAGE_ITEM_NOTE_4, IMAGE_ITEM_NOTE_5, IMAGE_ITEM_FRET,
    IMAGE_ITEM_BONUS50_1, IMAGE_ITEM_BONUS50_2, IMAGE_ITEM_BONUS50_3,
    IMAGE_ITEM_BONUS50_4, IMAGE_ITEM_BONUS50_5, IMAGE_ITEM_BONUS50_6,
    IMAGE_ITEM_BONUS50_7, IMAGE_ITEM_NOTE_ANIM_1, IMAGE_ITEM_NOTE_ANIM_2,
    IMAGE_ITEM_NOTE_ANIM_3, IMAGE_ITEM_NOTE_ANIM_4, IMAGE_ITEM_NOTE_ANIM_5,
    IMAGE_HINT_1, IMAGE_HINT_2, IMAGE_HINT_3,
    IMAGE_MESSAGE_1, IMAGE_MESSAGE_2, IMAGE_MESSAGE_3,
    IMAGE_MESSAGE_4, IMAGE_MESSAGE_5, IMAGE_MESSAGE_6,
    IMAGE_NOTELINE_CIRCLE_1, IMAGE_NOTELINE_CIRCLE_2, IMAGE_NOTELINE_CIRCLE_3,
    IMAGE_NOTELINE_CIRCLE_4, IMAGE_NOTELINE_CIRCLE_5, IMAGE_NOTELINE_CIRCLE_FAIL,
    IMAGE_NOTELINE_CIRCLE_COMPLETED;
// Sounds of GryphGroup, fetched together with its images.
SoundPtr SOUND_GRYPH_FAIL, SOUND_GRYPH_GOLDRUSH, SOUND_GRYPH_CLICK,
    SOUND_GRYPH_MELODY, SOUND_GRYPH_LONG, SOUND_GRYPH_LONGNOTE,
    SOUND_BONUSEAT, SOUND_RESULT_ACHIVEMENT;
// Images of SkinGroup, the only list that group fills.
ImagePtr IMAGE_GRYPH_BACK, IMAGE_GRYPH_LIGHT, IMAGE_GRYPH_LINES_LIGHT,
    IMAGE_BACK_MAIN, IMAGE_BACK_BLUESKY, IMAGE_BACK_YELLOWSKY;

// Loaded directly by LoadMenuAndGryph with TAnimImage::Load2, not through a group;
// DrawLoadingFrame draws it only when set.
AnimImagePtr LoadingStone;

// Lists are in the order fonts, images, sounds, effects, as FetchGroup reads them; here the sounds
// list is empty. The table is a function-local static, built on the first call and returned by
// reference. The addresses it holds are of globals, so they stay valid for the whole run.
const ResourceGroup& InitGroup() {
    // A static local is constructed once, on the first call; the language makes that first
    // initialisation thread-safe, and later calls reuse it.
    static const ResourceGroup group = {
        {
            {"FONT_MENU", &FONT_MENU},
            {"FONT_MAIN", &FONT_MAIN},
            {"FONT_BIG", &FONT_BIG},
            {"FONT_01", &FONT_01},
            {"FONT_02", &FONT_02},
            {"FONT_03", &FONT_03},
            {"FONT_POINTS", &FONT_POINTS},
            {"FONT_BUTTONBIG", &FONT_BUTTONBIG},
            {"FONT_BUTTONLITTLE", &FONT_BUTTONLITTLE},
            {"FONT_HELP", &FONT_HELP},
            {"FONT_HELP_B", &FONT_HELP_B},
            {"FONT_HYPERLINK", &FONT_HYPERLINK},
            {"FONT_NORMAL14", &FONT_NORMAL14},
            {"FONT_USERLIST", &FONT_USERLIST},
        },
        {
            {"IMAGE_LOADING_BACK", &IMAGE_LOADING_BACK},
            {"IMAGE_LOADING_FULL", &IMAGE_LOADING_FULL},
            {"IMAGE_LOADING_EMPTY", &IMAGE_LOADING_EMPTY},
            {"IMAGE_LOADING_stone", &IMAGE_LOADING_stone},
            {"IMAGE_PARTICLE_01", &IMAGE_PARTICLE_01},
            {"IMAGE_PARTICLE_02", &IMAGE_PARTICLE_02},
            {"IMAGE_PARTICLE_03", &IMAGE_PARTICLE_03},
            {"IMAGE_PARTICLE_04", &IMAGE_PARTICLE_04},
            {"IMAGE_PARTICLE_05", &IMAGE_PARTICLE_05},
            {"IMAGE_PARTICLE_06", &IMAGE_PARTICLE_06},
            {"IMAGE_PARTICLE_07", &IMAGE_PARTICLE_07},
            {"IMAGE_PARTICLE_08", &IMAGE_PARTICLE_08},
            {"IMAGE_PARTICLE_09", &IMAGE_PARTICLE_09},
            {"IMAGE_PARTICLE_10", &IMAGE_PARTICLE_10},
        },
        {},
        {
            {"EFFECT_NOTE", &EFFECT_NOTE},
            {"EFFECT_BUTTON", &EFFECT_BUTTON},
            {"EFFECT_COUNTER", &EFFECT_COUNTER},
            {"EFFECT_LINE", &EFFECT_LINE},
            {"EFFECT_MAP", &EFFECT_MAP},
            {"EFFECT_BONUS50", &EFFECT_BONUS50},
            {"EFFECT_NOTE_GOLD", &EFFECT_NOTE_GOLD},
            {"EFFECT_BONUS50_PICK", &EFFECT_BONUS50_PICK},
            {"EFFECT_MELODY", &EFFECT_MELODY},
            {"EFFECT_LONGCHILD", &EFFECT_LONGCHILD},
            {"EFFECT_NOTE_STAR", &EFFECT_NOTE_STAR},
            {"EFFECT_STARSLONG", &EFFECT_STARSLONG},
            {"EFFECT_water", &EFFECT_water},
            {"EFFECT_IMPULSE_STAR", &EFFECT_IMPULSE_STAR},
            {"EFFECT_IMPULSE_LONGNOTE", &EFFECT_IMPULSE_LONGNOTE},
            {"EFFECT_IMPULSE_MELODY", &EFFECT_IMPULSE_MELODY},
        },
    };
    return group;
}

// Only the images list is filled; the fonts, sounds and effects lists are empty, so FetchGroup's
// other three loops do nothing for this group.
const ResourceGroup& ZarGroup() {
    static const ResourceGroup group = {
        {},
        {
            {"IMAGE_ZAR_SPLASH1", &IMAGE_ZAR_SPLASH1},
            {"IMAGE_ZAR_SPLASH2", &IMAGE_ZAR_SPLASH2},
            {"IMAGE_ZAR_LOGO_A", &IMAGE_ZAR_LOGO_A},
            {"IMAGE_ZAR_LOGO_NA", &IMAGE_ZAR_LOGO_NA},
        },
        {},
        {},
    };
    return group;
}

// Holds images and sounds. LoadMenuAndGryph fetches it right after the "Menu" scope loads, and the
// manager is expected to hold each id by then.
const ResourceGroup& MenuGroup() {
    static const ResourceGroup group = {
        {},
        {
            {"IMAGE_MENU_BACK_LAYER1", &IMAGE_MENU_BACK_LAYER1},
            {"IMAGE_MENU_BACK", &IMAGE_MENU_BACK},
            {"IMAGE_MENU_ANIMAL_1", &IMAGE_MENU_ANIMAL_1},
            {"IMAGE_MENU_ANIMAL_2", &IMAGE_MENU_ANIMAL_2},
            {"IMAGE_MENU_ANIMAL_3", &IMAGE_MENU_ANIMAL_3},
            {"IMAGE_MENU_SUN", &IMAGE_MENU_SUN},
            {"IMAGE_MENU_EYE_LEFT", &IMAGE_MENU_EYE_LEFT},
            {"IMAGE_MENU_EYE_RIGHT", &IMAGE_MENU_EYE_RIGHT},
            {"IMAGE_MENU_EYE_ZRACHOK", &IMAGE_MENU_EYE_ZRACHOK},
            {"IMAGE_MENU_MODE1", &IMAGE_MENU_MODE1},
            {"IMAGE_MENU_MODE1_ON", &IMAGE_MENU_MODE1_ON},
            {"IMAGE_MENU_BUTTONBACK", &IMAGE_MENU_BUTTONBACK},
            {"IMAGE_MENU_BUTTONBACK_ON", &IMAGE_MENU_BUTTONBACK_ON},
            {"IMAGE_MENU_FRAME", &IMAGE_MENU_FRAME},
            {"IMAGE_MENU_LOGO", &IMAGE_MENU_LOGO},
            {"IMAGE_MENU_BUTTON2", &IMAGE_MENU_BUTTON2},
            {"IMAGE_MENU_BUTTON2_ON", &IMAGE_MENU_BUTTON2_ON},
            {"IMAGE_MENU_OPTIONS", &IMAGE_MENU_OPTIONS},
            {"IMAGE_MENU_OPTIONS_ON", &IMAGE_MENU_OPTIONS_ON},
            {"IMAGE_MENU_SCORES", &IMAGE_MENU_SCORES},
            {"IMAGE_MENU_SCORES_ON", &IMAGE_MENU_SCORES_ON},
            {"IMAGE_MENU_EXIT", &IMAGE_MENU_EXIT},
            {"IMAGE_MENU_EXIT_ON", &IMAGE_MENU_EXIT_ON},
            {"IMAGE_MENU_HELP", &IMAGE_MENU_HELP},
            {"IMAGE_MENU_HELP_ON", &IMAGE_MENU_HELP_ON},
            {"IMAGE_MENU_BUTTON1", &IMAGE_MENU_BUTTON1},
            {"IMAGE_MENU_BUTTON1_ON", &IMAGE_MENU_BUTTON1_ON},
            {"IMAGE_FORMS_SCROLL_EMPTY", &IMAGE_FORMS_SCROLL_EMPTY},
            {"IMAGE_FORMS_SCROLL_FULL", &IMAGE_FORMS_SCROLL_FULL},
            {"IMAGE_FORMS_SCROLL_MARKER", &IMAGE_FORMS_SCROLL_MARKER},
            {"IMAGE_FORMS_CHECKBOX_ON", &IMAGE_FORMS_CHECKBOX_ON},
            {"IMAGE_FORMS_CHECKBOX_OFF", &IMAGE_FORMS_CHECKBOX_OFF},
            {"IMAGE_DIALOG", &IMAGE_DIALOG},
            {"IMAGE_DIALOG_UP", &IMAGE_DIALOG_UP},
            {"IMAGE_DIALOG_DOWN", &IMAGE_DIALOG_DOWN},
            {"IMAGE_DIALOG_LEFT", &IMAGE_DIALOG_LEFT},
            {"IMAGE_DIALOG_RIGHT", &IMAGE_DIALOG_RIGHT},
            {"IMAGE_BUTTON_D", &IMAGE_BUTTON_D},
            {"IMAGE_BUTTON_D_ON", &IMAGE_BUTTON_D_ON},
            {"IMAGE_BUTTON_D_ON_CLICK", &IMAGE_BUTTON_D_ON_CLICK},
            {"IMAGE_OPTIONS_LABEL", &IMAGE_OPTIONS_LABEL},
            {"IMAGE_EXIT_LABEL", &IMAGE_EXIT_LABEL},
            {"IMAGE_PLAYER_LABEL", &IMAGE_PLAYER_LABEL},
            {"IMAGE_MENUOFF", &IMAGE_MENUOFF},
            {"IMAGE_MENUON", &IMAGE_MENUON},
            {"IMAGE_NEXTOFF", &IMAGE_NEXTOFF},
            {"IMAGE_NEXTON", &IMAGE_NEXTON},
            {"IMAGE_REPLAYOFF", &IMAGE_REPLAYOFF},
            {"IMAGE_REPLAYON", &IMAGE_REPLAYON},
            {"IMAGE_STORY_BACK", &IMAGE_STORY_BACK},
            {"IMAGE_STORY_ISLANDS", &IMAGE_STORY_ISLANDS},
            {"IMAGE_STORY_POINT", &IMAGE_STORY_POINT},
            {"IMAGE_STORY_LOCKED", &IMAGE_STORY_LOCKED},
            {"IMAGE_STORY_LEVELSTAR", &IMAGE_STORY_LEVELSTAR},
            {"IMAGE_STORY_STAR", &IMAGE_STORY_STAR},
            {"IMAGE_STORY_HIGHLIGHT", &IMAGE_STORY_HIGHLIGHT},
            {"IMAGE_STORY_001", &IMAGE_STORY_001},
            {"IMAGE_STORY_002", &IMAGE_STORY_002},
            {"IMAGE_STORY_003", &IMAGE_STORY_003},
            {"IMAGE_STORY_004", &IMAGE_STORY_004},
            {"IMAGE_STORY_005", &IMAGE_STORY_005},
            {"IMAGE_STORY_006", &IMAGE_STORY_006},
            {"IMAGE_STORY_007", &IMAGE_STORY_007},
            {"IMAGE_STORY_008", &IMAGE_STORY_008},
            {"IMAGE_STORY_009", &IMAGE_STORY_009},
            {"IMAGE_RESULT_LABEL", &IMAGE_RESULT_LABEL},
            {"IMAGE_RESULT_GAMEOVER", &IMAGE_RESULT_GAMEOVER},
            {"IMAGE_RESULT_STAR", &IMAGE_RESULT_STAR},
            {"IMAGE_RESULT_STAR_EMPTHY", &IMAGE_RESULT_STAR_EMPTHY},
            {"IMAGE_RESULT_HISCORE", &IMAGE_RESULT_HISCORE},
            {"IMAGE_HELP_LABEL", &IMAGE_HELP_LABEL},
            {"IMAGE_HELP_RIGHTOFF", &IMAGE_HELP_RIGHTOFF},
            {"IMAGE_HELP_RIGHTON", &IMAGE_HELP_RIGHTON},
            {"IMAGE_HELP_LEFTON", &IMAGE_HELP_LEFTON},
            {"IMAGE_HELP_LEFTOFF", &IMAGE_HELP_LEFTOFF},
            {"IMAGE_HELP_01", &IMAGE_HELP_01},
            {"IMAGE_HELP_02", &IMAGE_HELP_02},
            {"IMAGE_HELP_03", &IMAGE_HELP_03},
            {"IMAGE_HELP_04", &IMAGE_HELP_04},
            {"IMAGE_HELP_05", &IMAGE_HELP_05},
            {"IMAGE_HELP_06", &IMAGE_HELP_06},
            {"IMAGE_PRIZES_5LINES", &IMAGE_PRIZES_5LINES},
            {"IMAGE_PRIZES_5MELODY", &IMAGE_PRIZES_5MELODY},
            {"IMAGE_PRIZES_5STARS", &IMAGE_PRIZES_5STARS},
            {"IMAGE_PRIZES_10LINES", &IMAGE_PRIZES_10LINES},
            {"IMAGE_PRIZES_10MELODY", &IMAGE_PRIZES_10MELODY},
            {"IMAGE_PRIZES_10SERIES", &IMAGE_PRIZES_10SERIES},
            {"IMAGE_PRIZES_10STARS", &IMAGE_PRIZES_10STARS},
            {"IMAGE_PRIZES_15MELODY", &IMAGE_PRIZES_15MELODY},
            {"IMAGE_PRIZES_20SERIES", &IMAGE_PRIZES_20SERIES},
            {"IMAGE_PRIZES_40SERIES", &IMAGE_PRIZES_40SERIES},
            {"IMAGE_PRIZES_100SERIES", &IMAGE_PRIZES_100SERIES},
            {"IMAGE_PRIZES_ALLNOTES", &IMAGE_PRIZES_ALLNOTES},
            {"IMAGE_PRIZES_LINES", &IMAGE_PRIZES_LINES},
            {"IMAGE_PRIZES_LONG", &IMAGE_PRIZES_LONG},
            {"IMAGE_PRIZES_MELODY", &IMAGE_PRIZES_MELODY},
            {"IMAGE_PRIZES_NOTES", &IMAGE_PRIZES_NOTES},
            {"IMAGE_PRIZES_x2", &IMAGE_PRIZES_x2},
            {"IMAGE_PRIZES_x4", &IMAGE_PRIZES_x4},
            {"IMAGE_MENU_FREEPLAY", &IMAGE_MENU_FREEPLAY},
            {"IMAGE_MENU_FREEPLAY_ON", &IMAGE_MENU_FREEPLAY_ON},
        },
        {
            {"SOUND_MENU_BACK_SONG", &SOUND_MENU_BACK_SONG},
            {"SOUND_MENU_DIALOGOPEN", &SOUND_MENU_DIALOGOPEN},
            {"SOUND_MENU_MAIN_CLOSE", &SOUND_MENU_MAIN_CLOSE},
            {"SOUND_MENU_MAIN_OPEN", &SOUND_MENU_MAIN_OPEN},
            {"SOUND_MENU_MAP_OPEN", &SOUND_MENU_MAP_OPEN},
        },
        {},
    };
    return group;
}

// Images and sounds for the "Gryph" scope, fetched by LoadMenuAndGryph after that scope loads.
const ResourceGroup& GryphGroup() {
    static const ResourceGroup group = {
        {},
        {
            {"IMAGE_GRYPH_BAT_MAIN", &IMAGE_GRYPH_BAT_MAIN},
            {"IMAGE_GRYPH_BAT_GOLD", &IMAGE_GRYPH_BAT_GOLD},
            {"IMAGE_GRYPH_BAT_SILVER", &IMAGE_GRYPH_BAT_SILVER},
            {"IMAGE_GRYPH_BAT_X2", &IMAGE_GRYPH_BAT_X2},
            {"IMAGE_GRYPH_BAT_X4", &IMAGE_GRYPH_BAT_X4},
            {"IMAGE_GRYPH_STAR", &IMAGE_GRYPH_STAR},
            {"IMAGE_GRYPH_LIGHTSFX", &IMAGE_GRYPH_LIGHTSFX},
            {"IMAGE_GRYPH_LINE_LIGHT_1", &IMAGE_GRYPH_LINE_LIGHT_1},
            {"IMAGE_GRYPH_LINE_LIGHT_2", &IMAGE_GRYPH_LINE_LIGHT_2},
            {"IMAGE_GRYPH_LINE_LIGHT_3", &IMAGE_GRYPH_LINE_LIGHT_3},
            {"IMAGE_GRYPH_LINE_LIGHT_4", &IMAGE_GRYPH_LINE_LIGHT_4},
            {"IMAGE_GRYPH_LINE_LIGHT_5", &IMAGE_GRYPH_LINE_LIGHT_5},
            {"IMAGE_GRYPH_LINE_BAD_1", &IMAGE_GRYPH_LINE_BAD_1},
            {"IMAGE_GRYPH_LINE_BAD_2", &IMAGE_GRYPH_LINE_BAD_2},
            {"IMAGE_GRYPH_LINE_BAD_3", &IMAGE_GRYPH_LINE_BAD_3},
            {"IMAGE_GRYPH_LINE_BAD_4", &IMAGE_GRYPH_LINE_BAD_4},
            {"IMAGE_GRYPH_LINE_BAD_5", &IMAGE_GRYPH_LINE_BAD_5},
            {"IMAGE_GRYPH_GOLD_FLARE", &IMAGE_GRYPH_GOLD_FLARE},
            {"IMAGE_GRYPH_EYE_FX1", &IMAGE_GRYPH_EYE_FX1},
            {"IMAGE_GRYPH_EYE_FX2", &IMAGE_GRYPH_EYE_FX2},
            {"IMAGE_ITEM_GOLD_LIGHT", &IMAGE_ITEM_GOLD_LIGHT},
            {"IMAGE_ITEM_NOTE_1", &IMAGE_ITEM_NOTE_1},
            {"IMAGE_ITEM_NOTE_2", &IMAGE_ITEM_NOTE_2},
            {"IMAGE_ITEM_NOTE_3", &IMAGE_ITEM_NOTE_3},
            {"IMAGE_ITEM_NOTE_4", &IMAGE_ITEM_NOTE_4},
            {"IMAGE_ITEM_NOTE_5", &IMAGE_ITEM_NOTE_5},
            {"IMAGE_ITEM_FRET", &IMAGE_ITEM_FRET},
            {"IMAGE_ITEM_BONUS50_1", &IMAGE_ITEM_BONUS50_1},
            {"IMAGE_ITEM_BONUS50_2", &IMAGE_ITEM_BONUS50_2},
            {"IMAGE_ITEM_BONUS50_3", &IMAGE_ITEM_BONUS50_3},
            {"IMAGE_ITEM_BONUS50_4", &IMAGE_ITEM_BONUS50_4},
            {"IMAGE_ITEM_BONUS50_5", &IMAGE_ITEM_BONUS50_5},
            {"IMAGE_ITEM_BONUS50_6", &IMAGE_ITEM_BONUS50_6},
            {"IMAGE_ITEM_BONUS50_7", &IMAGE_ITEM_BONUS50_7},
            {"IMAGE_ITEM_NOTE_ANIM_1", &IMAGE_ITEM_NOTE_ANIM_1},
            {"IMAGE_ITEM_NOTE_ANIM_2", &IMAGE_ITEM_NOTE_ANIM_2},
            {"IMAGE_ITEM_NOTE_ANIM_3", &IMAGE_ITEM_NOTE_ANIM_3},
            {"IMAGE_ITEM_NOTE_ANIM_4", &IMAGE_ITEM_NOTE_ANIM_4},
            {"IMAGE_ITEM_NOTE_ANIM_5", &IMAGE_ITEM_NOTE_ANIM_5},
            {"IMAGE_HINT_1", &IMAGE_HINT_1},
            {"IMAGE_HINT_2", &IMAGE_HINT_2},
            {"IMAGE_HINT_3", &IMAGE_HINT_3},
            {"IMAGE_MESSAGE_1", &IMAGE_MESSAGE_1},
            {"IMAGE_MESSAGE_2", &IMAGE_MESSAGE_2},
            {"IMAGE_MESSAGE_3", &IMAGE_MESSAGE_3},
            {"IMAGE_MESSAGE_4", &IMAGE_MESSAGE_4},
            {"IMAGE_MESSAGE_5", &IMAGE_MESSAGE_5},
            {"IMAGE_MESSAGE_6", &IMAGE_MESSAGE_6},
            {"IMAGE_NOTELINE_CIRCLE_1", &IMAGE_NOTELINE_CIRCLE_1},
            {"IMAGE_NOTELINE_CIRCLE_2", &IMAGE_NOTELINE_CIRCLE_2},
            {"IMAGE_NOTELINE_CIRCLE_3", &IMAGE_NOTELINE_CIRCLE_3},
            {"IMAGE_NOTELINE_CIRCLE_4", &IMAGE_NOTELINE_CIRCLE_4},
            {"IMAGE_NOTELINE_CIRCLE_5", &IMAGE_NOTELINE_CIRCLE_5},
            {"IMAGE_NOTELINE_CIRCLE_FAIL", &IMAGE_NOTELINE_CIRCLE_FAIL},
            {"IMAGE_NOTELINE_CIRCLE_COMPLETED", &IMAGE_NOTELINE_CIRCLE_COMPLETED},
        },
        {
            {"SOUND_GRYPH_FAIL", &SOUND_GRYPH_FAIL},
            {"SOUND_GRYPH_GOLDRUSH", &SOUND_GRYPH_GOLDRUSH},
            {"SOUND_GRYPH_CLICK", &SOUND_GRYPH_CLICK},
            {"SOUND_GRYPH_MELODY", &SOUND_GRYPH_MELODY},
            {"SOUND_GRYPH_LONG", &SOUND_GRYPH_LONG},
            {"SOUND_GRYPH_LONGNOTE", &SOUND_GRYPH_LONGNOTE},
            {"SOUND_BONUSEAT", &SOUND_BONUSEAT},
            {"SOUND_RESULT_ACHIVEMENT", &SOUND_RESULT_ACHIVEMENT},
        },
        {},
    };
    return group;
}

// Images alone; no fonts, sounds or effects are bound by this group.
const ResourceGroup& SkinGroup() {
    static const ResourceGroup group = {
        {},
        {
            {"IMAGE_GRYPH_BACK", &IMAGE_GRYPH_BACK},
            {"IMAGE_GRYPH_LIGHT", &IMAGE_GRYPH_LIGHT},
            {"IMAGE_GRYPH_LINES_LIGHT", &IMAGE_GRYPH_LINES_LIGHT},
            {"IMAGE_BACK_MAIN", &IMAGE_BACK_MAIN},
            {"IMAGE_BACK_BLUESKY", &IMAGE_BACK_BLUESKY},
            {"IMAGE_BACK_YELLOWSKY", &IMAGE_BACK_YELLOWSKY},
        },
        {},
        {},
    };
    return group;
}
// Overwrites every global listed in the group with the manager's current object for its id.
// Calling it again reassigns all of them, so a fetch after a scope reloads picks up the new
// objects. The four loops run in list order, but each one touches only its own kind.
void FetchGroup(const ResourceGroup& group) {
    // Fonts come from GetImageFont, so a FontPtr global receives what the manager keeps as an
    // image font under that id.
    for (const auto& e : group.fonts) *e.global = ResManager->GetImageFont(e.id);
    for (const auto& e : group.images) *e.global = ResManager->GetImage(e.id);
    for (const auto& e : group.sounds) *e.global = ResManager->GetSound(e.id);
    for (const auto& e : group.effects) *e.global = ResManager->GetEffect(e.id);
}

// Each wrapper fetches one group, so callers need not see the tables.
void FetchInitGroup() { FetchGroup(InitGroup()); }
void FetchZarGroup() { FetchGroup(ZarGroup()); }
void FetchMenuGroup() { FetchGroup(MenuGroup()); }
void FetchGryphGroup() { FetchGroup(GryphGroup()); }
void FetchSkinGroup() { FetchGroup(SkinGroup()); }

// The order of steps matters. The callback and the stone are set before any load, so the first
// progress step can already draw a frame with the stone. The panel is reset and both scopes are
// added before the first LoadScope, so the panel knows of "Gryph" while "Menu" is still loading.
void LoadMenuAndGryph() {
    ResManager->DrawLoading = DrawLoadingScreen;
    LoadingStone = TAnimImage::Load2("IMAGE_LOADING_STONE", -1);
    ResManager->ResetLoadingPanel();
    ResManager->LoadingPanelAddScope("Menu");
    ResManager->LoadingPanelAddScope("Gryph");
    ResManager->LoadScope("Menu");
    // A quit cuts the loading short: what was not loaded is not asked for.
    if (QuitRequested()) return;
    // The fetch comes after LoadScope because it reads objects that this scope has just put in the
    // manager.
    FetchMenuGroup();
    ResManager->LoadScope("Gryph");
    if (QuitRequested()) return;
    // Skipped when a quit arrived during the "Gryph" load, just like the menu fetch above.
    FetchGryphGroup();
}

// Centres the bar on x = 400. An empty image 300 wide gives 400 - 150 = 250. With no empty image
// the caller passes 0, which gives 400.
int LoadingBarX(int emptyWidth) { return 400 - emptyWidth / 2; }

// Returns the pixel width of the full bar to show, truncated toward zero. For a bar 300 wide at
// 42.5 %, 300 * 42.5 / 100 = 127.5 becomes 127; at 100 % it is exactly 300.
int LoadingBarReveal(int fullWidth, float percent) {
    return static_cast<int>(static_cast<float>(fullWidth) * percent / 100.0f);
}

namespace {
// A line too wide for the screen is cut at a character and ends in "...",
// so a long phrase from a song.ini never runs off the edges.
std::string FitLine(std::string line, int width) {
    // A line that already fits is returned unchanged and gets no "...".
    if (TextWidth(line) <= width) return line;
    // Past a few hundred bytes nothing more fits; cut first, measure after.
    if (line.size() > 300) line.resize(300);
    // Each pass removes one whole UTF-8 character. The inner loop drops trailing continuation
    // bytes, then the lead byte goes. The do-while runs at least once, so a line that did not fit
    // always loses a character before the width is measured with "..." added.
    do {
        while (!line.empty() && (static_cast<uint8_t>(line.back()) & 0xC0) == 0x80) line.pop_back();
        if (!line.empty()) line.pop_back();
    } while (!line.empty() && TextWidth(line + "...") > width);
    // If every character had to go, only "..." is returned; its own width is not checked against
    // `width`.
    return line + "...";
}
}  // namespace

// Draws one complete loading frame from whatever has been fetched so far; every image and font is
// tested before use. The outer push/pop restores the blend and other draw state for the caller.
// The inner pair keeps the bar's viewport from clipping the text drawn after it.
void DrawLoadingFrame(float percent) {
    Cls();
    PushDrawState();
    SetBlend(ALPHABLEND);
    // Sets the shared GameClock from ClockMs before anything is drawn, so code that reads
    // GameClock during this frame sees the current time.
    GameClock = static_cast<float>(ClockMs());
    if (IMAGE_LOADING_BACK) DrawImage(IMAGE_LOADING_BACK, 0, 0, 0);
    if (LoadingStone) LoadingStone->Draw(360, 225);
    // Without the empty image the width is 0 and the bar starts at x = 400.
    const int x = LoadingBarX(IMAGE_LOADING_EMPTY ? IMAGE_LOADING_EMPTY->width : 0);
    const int y = 480;
    if (IMAGE_LOADING_EMPTY) DrawImage(IMAGE_LOADING_EMPTY, float(x), float(y));
    PushDrawState();
    if (IMAGE_LOADING_FULL) {
        // The full image is drawn at the same spot as the empty one, but the viewport lets only
        // its left part show. At 50 % of a bar 300 wide, only the first 150 pixels appear.
        SetViewport(x, y, LoadingBarReveal(IMAGE_LOADING_FULL->width, percent), IMAGE_LOADING_FULL->height);
        DrawImage(IMAGE_LOADING_FULL, float(x), float(y));
    }
    // Restores the whole-screen viewport, so the text below is not clipped to the bar.
    PopDrawState();
    // The line is drawn only when the manager has set LoadingLine and the main font has been
    // fetched.
    if (!ResManager->LoadingLine.empty() && FONT_MAIN) {
        SetFont(FONT_MAIN);
        SetColor(255, 255, 255);
        // Above the bar: the backdrop writes "Loading..." below it.
        const std::string line = FitLine(ResManager->LoadingLine, 760);
        // The text's bottom sits 16 pixels above the bar's top at y = 480.
        const int above = y - TextHeight(line) - 16;
        // Centred on x = 400, the same centre as the bar.
        DrawText(line, float(400 - TextWidth(line) / 2), float(above));
    }
    PopDrawState();
}

namespace {
// A loading frame costs a software renderer as much as a game frame, and one
// came for every resource: at start-up the drawing took more of the machine
// than the loading it showed. The stone turns a picture every 70 ms, so a
// frame every 35 ms shows all of it; the full bar is always shown.
constexpr int32_t LOADING_FRAME_MS = 35;
// Zero means no frame has been drawn yet, so the first call always draws.
int32_t lastLoadingFrameMs = 0;
}  // namespace

// An optional hook run right after every poll during loading, including calls that draw no frame.
std::function<void()> AfterLoadingInput;

// Installed as ResManager->DrawLoading by LoadMenuAndGryph. Events are polled and the hook runs on
// every call, so input keeps being read between drawn frames. Only the drawing is throttled.
void DrawLoadingScreen(float percent) {
    PollEvents();
    if (AfterLoadingInput) AfterLoadingInput();
    const int32_t now = ClockMs();
    // A frame is due on the first call, once 35 ms have passed, or when the clock reads less than
    // the last frame's time; in that last case it draws again instead of waiting. For example,
    // last 1000 and now 1020 is not due, while now 1035 is due.
    const bool due = lastLoadingFrameMs == 0 || now - lastLoadingFrameMs >= LOADING_FRAME_MS || now < lastLoadingFrameMs;
    // The bar's steps add up in floats: the last may fall short of 100.
    if (!due && percent < 99.9f) return;
    // The time is recorded before drawing, so the 35 ms are counted from the start of one frame to
    // the start of the next.
    lastLoadingFrameMs = now;
    DrawLoadingFrame(percent);
    // Presents the frame just drawn; without it nothing of the frame reaches the screen.
    Flip(0);
}
