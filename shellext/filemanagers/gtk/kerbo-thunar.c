// Thunar's menu provider: the "Lumvane Kerbo" submenu in the context menu of files and folders.
#include "kerbo-items.h"

#include <thunarx/thunarx.h>

#define KERBO_TYPE_THUNAR (kerbo_thunar_get_type())
typedef struct {
    GObject parent;
} KerboThunar;
typedef struct {
    GObjectClass parent_class;
} KerboThunarClass;

static GType kerbo_types[1];

static gpointer new_item(const char* name, const char* label, const char* tip, const char* icon)
{
    return thunarx_menu_item_new(name, label, tip, icon);
}

static gpointer new_menu(void)
{
    return thunarx_menu_new();
}

static void append_item(gpointer menu, gpointer item)
{
    thunarx_menu_append_item(menu, item);
}

static void set_submenu(gpointer item, gpointer menu)
{
    thunarx_menu_item_set_menu(item, menu);
}

static const KerboHostMenus thunar_menus = {"KerboThunar", new_item, new_menu, append_item, set_submenu};

static GList* get_file_menu_items(ThunarxMenuProvider* provider, GtkWidget* window, GList* files)
{
    (void)provider;
    (void)window;
    GPtrArray* paths = kerbo_paths_new();
    gboolean local = TRUE;
    for (GList* file = files; file && local; file = file->next) {
        GFile* location = thunarx_file_info_get_location(file->data);
        local = kerbo_paths_add_location(paths, location);
        g_object_unref(location);
    }
    KerboMenu* menu = local ? kerbo_menu_new(paths) : NULL;
    g_ptr_array_unref(paths);
    gpointer top = kerbo_menu_build(menu, &thunar_menus);
    if (menu)
        kerbo_menu_unref(menu);
    return top ? g_list_append(NULL, top) : NULL;
}

static void kerbo_thunar_menu_provider_init(ThunarxMenuProviderIface* iface)
{
    iface->get_file_menu_items = get_file_menu_items;
}

THUNARX_DEFINE_TYPE_WITH_CODE(KerboThunar, kerbo_thunar, G_TYPE_OBJECT,
                              THUNARX_IMPLEMENT_INTERFACE(THUNARX_TYPE_MENU_PROVIDER, kerbo_thunar_menu_provider_init))

static void kerbo_thunar_class_init(KerboThunarClass* klass)
{
    (void)klass;
}

static void kerbo_thunar_init(KerboThunar* self)
{
    (void)self;
}

G_MODULE_EXPORT void thunar_extension_initialize(ThunarxProviderPlugin* plugin)
{
    if (thunarx_check_version(THUNARX_MAJOR_VERSION, THUNARX_MINOR_VERSION, THUNARX_MICRO_VERSION))
        return;
    kerbo_thunar_register_type(plugin);
    kerbo_types[0] = KERBO_TYPE_THUNAR;
}

G_MODULE_EXPORT void thunar_extension_shutdown(void) {}

G_MODULE_EXPORT void thunar_extension_list_types(const GType** types, gint* n_types)
{
    *types = kerbo_types;
    *n_types = G_N_ELEMENTS(kerbo_types);
}
