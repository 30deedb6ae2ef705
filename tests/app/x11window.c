/* Test helper for GUI smoke tests under Xvfb, where no window manager runs.
 *
 *   x11window wait  TITLE SECONDS   prints the id of the first shown window
 *                                   whose title is TITLE, waiting up to
 *                                   SECONDS
 *   x11window close WINDOW-ID       asks the window to close the way a
 *                                   window manager does (WM_DELETE_WINDOW)
 *   x11window list                  prints the id and title of every shown
 *                                   window
 *   x11window restore WINDOW-ID     asks the window manager to take back
 *                                   the window's maximised state
 *   x11window menus COUNT SECONDS   waits up to SECONDS until at least
 *                                   COUNT menus (drop-down or pop-up) are
 *                                   shown
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int WindowTitle(Display* d, Window w, char* out, size_t size) {
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = NULL;
  out[0] = '\0';
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
      data) {
    snprintf(out, size, "%s", (char*)data);
    XFree(data);
    return 1;
  }
  char* name = NULL;
  if (XFetchName(d, w, &name) && name) {
    snprintf(out, size, "%s", name);
    XFree(name);
    return 1;
  }
  return 0;
}

static int Viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

static Window Find(Display* d, Window w, const char* title, int list) {
  char buf[1024];
  if (WindowTitle(d, w, buf, sizeof buf) && Viewable(d, w)) {
    if (list) printf("0x%lx %s\n", (unsigned long)w, buf);
    else if (strcmp(buf, title) == 0) return w;
  }
  Window root, parent, *kids = NULL;
  unsigned int nkids = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &kids, &nkids)) {
    for (unsigned int i = 0; i < nkids && !found; ++i) found = Find(d, kids[i], title, list);
    if (kids) XFree(kids);
  }
  return found;
}

/* Shown top-level windows that say they are a drop-down or pop-up menu. */
static int CountMenus(Display* d) {
  Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  Atom dropDown = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
  Atom popUp = XInternAtom(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  Window root, parent, *kids = NULL;
  unsigned int nkids = 0;
  int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &nkids)) return 0;
  for (unsigned int i = 0; i < nkids; ++i) {
    if (!Viewable(d, kids[i])) continue;
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, kids[i], typeAtom, 0, 16, False, XA_ATOM, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
      const Atom* atoms = (const Atom*)data;
      for (unsigned long k = 0; k < n; ++k)
        if (atoms[k] == dropDown || atoms[k] == popUp) {
          ++count;
          break;
        }
      XFree(data);
    }
  }
  if (kids) XFree(kids);
  return count;
}

/* Windows come and go while the tree is walked; a window that is gone by
 * the time it is asked about is simply skipped. */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* Sends a client message about window `about` to window `to`. */
static void SendMessage(Display* d, Window to, Window about, const char* type, const long data[4], long mask) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = about;
  ev.xclient.message_type = XInternAtom(d, type, False);
  ev.xclient.format = 32;
  for (int i = 0; i < 4; ++i) ev.xclient.data.l[i] = data[i];
  XSendEvent(d, to, False, mask, &ev);
  XFlush(d);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: x11window wait TITLE SECONDS | close ID | restore ID | list | menus COUNT SECONDS\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "x11window: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  int rc = 1;
  if (strcmp(argv[1], "list") == 0) {
    Find(d, DefaultRootWindow(d), "", 1);
    rc = 0;
  } else if (strcmp(argv[1], "wait") == 0 && argc == 4) {
    double seconds = atof(argv[3]);
    struct timespec pause = {0, 100 * 1000 * 1000};
    for (double waited = 0; waited <= seconds; waited += 0.1) {
      Window w = Find(d, DefaultRootWindow(d), argv[2], 0);
      if (w) {
        XWindowAttributes attrs;
        if (XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable) {
          printf("0x%lx\n", (unsigned long)w);
          rc = 0;
          break;
        }
      }
      nanosleep(&pause, NULL);
    }
    if (rc) fprintf(stderr, "x11window: no window \"%s\" within %s s\n", argv[2], argv[3]);
  } else if (strcmp(argv[1], "menus") == 0 && argc == 4) {
    int want = atoi(argv[2]);
    double seconds = atof(argv[3]);
    struct timespec pause = {0, 50 * 1000 * 1000};
    int shown = 0;
    for (double waited = 0; waited <= seconds; waited += 0.05) {
      shown = CountMenus(d);
      if (shown >= want) {
        rc = 0;
        break;
      }
      nanosleep(&pause, NULL);
    }
    if (rc) fprintf(stderr, "x11window: %d of %d menus shown within %s s\n", shown, want, argv[3]);
  } else if (strcmp(argv[1], "close") == 0 && argc == 3) {
    Window w = (Window)strtoul(argv[2], NULL, 0);
    long data[4] = {(long)XInternAtom(d, "WM_DELETE_WINDOW", False), CurrentTime, 0, 0};
    SendMessage(d, w, w, "WM_PROTOCOLS", data, NoEventMask);
    rc = 0;
  } else if (strcmp(argv[1], "restore") == 0 && argc == 3) {
    Window w = (Window)strtoul(argv[2], NULL, 0);
    /* remove both maximised states, asked by an application */
    long data[4] = {0, (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                    (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False), 1};
    SendMessage(d, DefaultRootWindow(d), w, "_NET_WM_STATE", data, SubstructureRedirectMask | SubstructureNotifyMask);
    rc = 0;
  } else {
    fprintf(stderr, "x11window: bad arguments\n");
    rc = 2;
  }
  XCloseDisplay(d);
  return rc;
}
