// The "Lumvane Kerbo" submenu for the GTK file managers' extensions. The menu is built by
// kerboext, the program over KerboExt's library (which needs Qt 6, foreign to these hosts):
// "kerboext --items" prints it and "kerboext --invoke N" runs the item chosen, both with the
// same selection, so every file manager shows what the library builds.
#pragma once

#include <gio/gio.h>

G_BEGIN_DECLS

typedef struct {
    char* number;  // the item's offset; empty for the submenu's own entry
    char* text;
    char* help;
    char* icon;  // a picture file, or empty
    char* verb_line;
} KerboItem;

typedef struct KerboMenu KerboMenu;

// The menu of the selection (local paths, in the host's order); NULL when KerboExt adds
// nothing, the program is missing or does not answer in time.
KerboMenu* kerbo_menu_new(GPtrArray* paths);
KerboMenu* kerbo_menu_ref(KerboMenu* menu);
void kerbo_menu_unref(KerboMenu* menu);

// The submenu's own entry, then the items.
const KerboItem* kerbo_menu_title(const KerboMenu* menu);
guint kerbo_menu_count(const KerboMenu* menu);
const KerboItem* kerbo_menu_item(const KerboMenu* menu, guint index);

// Starts kerboext for the item (an argv, never a shell) and returns at once.
gboolean kerbo_menu_invoke(const KerboMenu* menu, guint index);

// The selection's local paths from the hosts' file locations; items without one are skipped,
// and a selection with such an item gets no menu (NULL).
GPtrArray* kerbo_paths_new(void);
gboolean kerbo_paths_add_location(GPtrArray* paths, GFile* location);

// The hosts' menu objects differ only in their names: each shim passes its own four calls,
// and the submenu is built here once. Items are GObjects with an "activate" signal.
typedef struct {
    const char* name_prefix;  // unique per host, for the items' names
    gpointer (*new_item)(const char* name, const char* label, const char* tip, const char* icon);
    gpointer (*new_menu)(void);
    void (*append_item)(gpointer menu, gpointer item);
    void (*set_submenu)(gpointer item, gpointer menu);
} KerboHostMenus;

// The "Lumvane Kerbo" entry with its submenu, owned by the caller; NULL without a menu.
gpointer kerbo_menu_build(KerboMenu* menu, const KerboHostMenus* host);

G_END_DECLS
