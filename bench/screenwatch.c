/* Watches the X screen while a program starts, as a person would see it: launches the program,
 * grabs the whole screen every few milliseconds and keeps each frame that differs from the one
 * before, until the screen has not changed for a while. The last frame is the page the program
 * settled on; the answer is the time from launch to the first frame that shows it, and what
 * was on screen before (a blank window where the page will be is "unpainted").
 *
 *   screenwatch [--keep DIR] [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]
 *
 * Prints one line of key=value pairs: page_ms (-1 when no frame shows the page), frames (kept
 * before the page), unpainted (how many of them show a blank area of at least a quarter of the
 * page), unpainted_ms (the first), blank_max (the largest blank share seen), rect (the page's
 * place: WxH+X+Y), poll_ms (the mean time between two captures). With --keep, the frames are
 * written to DIR as PPM files.
 * A host program (X11 + MIT-SHM), built by bench/start-time.sh. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxFrames = 400, kPollUs = 2000 };
/* A frame shows the page when this share of the page's pixels match the settled frame. */
static const double kPageMatch = 0.99;
/* A frame is unpainted when one colour the page does not have there covers this share of it. */
static const double kBlankShare = 0.25;

typedef struct {
    Display* dpy;
    Window root;
    int w, h;
    XImage* img;
    XShmSegmentInfo shm;
    int useShm;
} Grabber;

typedef struct {
    double ms;      /* since launch, when the grab that saw it ended */
    int x, y, w, h; /* the part of the screen that differs from the desktop before launch */
    uint32_t* px;   /* that part, 0x00RRGGBB */
} Frame;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int open_screen(Grabber* s)
{
    memset(s, 0, sizeof *s);
    s->dpy = XOpenDisplay(NULL);
    if (!s->dpy)
        return 0;
    int scr = DefaultScreen(s->dpy);
    s->root = RootWindow(s->dpy, scr);
    s->w = DisplayWidth(s->dpy, scr);
    s->h = DisplayHeight(s->dpy, scr);
    if (XShmQueryExtension(s->dpy)) {
        s->img = XShmCreateImage(s->dpy, DefaultVisual(s->dpy, scr), DefaultDepth(s->dpy, scr), ZPixmap, NULL,
                                 &s->shm, s->w, s->h);
        if (s->img) {
            s->shm.shmid = shmget(IPC_PRIVATE, (size_t)s->img->bytes_per_line * s->h, IPC_CREAT | 0600);
            s->shm.shmaddr = s->img->data = shmat(s->shm.shmid, NULL, 0);
            s->shm.readOnly = False;
            s->useShm = s->shm.shmaddr != (char*)-1 && XShmAttach(s->dpy, &s->shm);
            shmctl(s->shm.shmid, IPC_RMID, NULL); /* freed when detached, even on a crash */
        }
    }
    return 1;
}

/* The screen now, as 0x00RRGGBB pixels (the caller's buffer, w * h). */
static int grab(Grabber* s, uint32_t* out)
{
    XImage* img = s->img;
    if (s->useShm) {
        if (!XShmGetImage(s->dpy, s->root, img, 0, 0, AllPlanes))
            return 0;
    } else {
        img = XGetImage(s->dpy, s->root, 0, 0, s->w, s->h, AllPlanes, ZPixmap);
        if (!img)
            return 0;
    }
    if (img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->blue_mask == 0xff) {
        for (int y = 0; y < s->h; ++y) {
            const uint32_t* row = (const uint32_t*)(img->data + (size_t)y * img->bytes_per_line);
            uint32_t* dst = out + (size_t)y * s->w;
            for (int x = 0; x < s->w; ++x)
                dst[x] = row[x] & 0xffffff;
        }
    } else {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                out[(size_t)y * s->w + x] = (uint32_t)XGetPixel(img, x, y) & 0xffffff;
    }
    if (!s->useShm)
        XDestroyImage(img);
    return 1;
}

/* The bounding box of the pixels of a that differ from b; 0 when none do. */
static int diff_box(const uint32_t* a, const uint32_t* b, int w, int h, int* l, int* t, int* r, int* bt)
{
    int minx = w, miny = h, maxx = -1, maxy = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* ra = a + (size_t)y * w;
        const uint32_t* rb = b + (size_t)y * w;
        if (memcmp(ra, rb, (size_t)w * 4) == 0)
            continue;
        int x0 = 0, x1 = w - 1;
        while (ra[x0] == rb[x0])
            ++x0;
        while (ra[x1] == rb[x1])
            --x1;
        if (x0 < minx)
            minx = x0;
        if (x1 > maxx)
            maxx = x1;
        if (y < miny)
            miny = y;
        maxy = y;
    }
    if (maxx < 0)
        return 0;
    *l = minx, *t = miny, *r = maxx + 1, *bt = maxy + 1;
    return 1;
}

/* The pixel of the frame at screen x, y: the desktop outside the part it keeps. */
static uint32_t frame_px(const Frame* f, const uint32_t* desk, int sw, int x, int y)
{
    if (x >= f->x && x < f->x + f->w && y >= f->y && y < f->y + f->h)
        return f->px[(size_t)(y - f->y) * f->w + (x - f->x)];
    return desk[(size_t)y * sw + x];
}

static int close_colour(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int d = (int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff);
        if (d > 8 || d < -8)
            return 0;
    }
    return 1;
}

static int cmp_u32(const void* a, const void* b)
{
    uint32_t x = *(const uint32_t*)a, y = *(const uint32_t*)b;
    return x < y ? -1 : x > y;
}

/* The share of the page's pixels that match the settled frame, and the largest share covered
 * by one colour where they do not (a blank window, an unpainted area). */
static void compare(const Frame* f, const Frame* last, const uint32_t* desk, int sw, double* match, double* blank,
                    uint32_t* scratch)
{
    size_t total = (size_t)last->w * last->h, same = 0, n = 0;
    for (int y = 0; y < last->h; ++y)
        for (int x = 0; x < last->w; ++x) {
            uint32_t want = last->px[(size_t)y * last->w + x];
            uint32_t got = frame_px(f, desk, sw, last->x + x, last->y + y);
            if (close_colour(want, got))
                ++same;
            else
                scratch[n++] = got;
        }
    *match = total ? (double)same / total : 0.0;
    qsort(scratch, n, sizeof *scratch, cmp_u32);
    size_t best = 0;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && scratch[j] == scratch[i])
            ++j;
        if (j - i > best)
            best = j - i;
        i = j;
    }
    *blank = total ? (double)best / total : 0.0;
}

static void write_ppm(const char* dir, int index, const Frame* f)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/frame-%03d-%06.1fms.ppm", dir, index, f->ms);
    FILE* out = fopen(path, "wb");
    if (!out)
        return;
    fprintf(out, "P6\n%d %d\n255\n", f->w, f->h);
    for (size_t i = 0; i < (size_t)f->w * f->h; ++i) {
        unsigned char rgb[3] = {(unsigned char)(f->px[i] >> 16), (unsigned char)(f->px[i] >> 8),
                                (unsigned char)f->px[i]};
        fwrite(rgb, 1, 3, out);
    }
    fclose(out);
}

static int arg_int(const char* text, int fallback)
{
    char* end = NULL;
    long v = strtol(text, &end, 10);
    return (end && *end == '\0' && v > 0 && v < 1000000) ? (int)v : fallback;
}

int main(int argc, char** argv)
{
    const char* keep = NULL;
    int settleMs = 1500, timeoutMs = 20000, i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (!strcmp(argv[i], "--keep") && i + 1 < argc)
            keep = argv[++i];
        else if (!strcmp(argv[i], "--settle") && i + 1 < argc)
            settleMs = arg_int(argv[++i], settleMs);
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeoutMs = arg_int(argv[++i], timeoutMs);
    }
    if (i + 1 >= argc) {
        fprintf(stderr, "usage: screenwatch [--keep DIR] [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    char** program = argv + i + 1;
    Grabber s;
    if (!open_screen(&s)) {
        fprintf(stderr, "screenwatch: no X display\n");
        return 2;
    }
    size_t count = (size_t)s.w * s.h;
    uint32_t* desk = malloc(count * 4);
    uint32_t* cur = malloc(count * 4);
    uint32_t* prev = malloc(count * 4);
    Frame* frames = calloc(kMaxFrames, sizeof *frames);
    if (!desk || !cur || !prev || !frames || !grab(&s, desk)) {
        fprintf(stderr, "screenwatch: cannot grab the screen\n");
        return 2;
    }
    memcpy(prev, desk, count * 4);

    double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        FILE* null = freopen("/dev/null", "w", stdout);
        (void)null;
        null = freopen("/dev/null", "w", stderr);
        (void)null;
        execvp(program[0], program);
        _exit(127);
    }
    if (child < 0) {
        fprintf(stderr, "screenwatch: fork failed\n");
        return 2;
    }

    int kept = 0, overflow = 0, grabs = 0;
    double lastChange = -1, t = 0;
    for (;;) {
        usleep(kPollUs);
        if (!grab(&s, cur))
            break;
        t = now_ms() - start;
        ++grabs;
        if (memcmp(cur, prev, count * 4) != 0) {
            lastChange = t;
            int l, top, r, b;
            if (!diff_box(cur, desk, s.w, s.h, &l, &top, &r, &b))
                l = top = 0, r = b = 1; /* back to the bare desktop */
            if (kept < kMaxFrames) {
                Frame* f = &frames[kept++];
                f->ms = t, f->x = l, f->y = top, f->w = r - l, f->h = b - top;
                f->px = malloc((size_t)f->w * f->h * 4);
                if (!f->px)
                    break;
                for (int y = 0; y < f->h; ++y)
                    memcpy(f->px + (size_t)y * f->w, cur + (size_t)(top + y) * s.w + l, (size_t)f->w * 4);
            } else {
                overflow = 1;
            }
            uint32_t* swap = prev;
            prev = cur;
            cur = swap;
        }
        if (lastChange >= 0 && t - lastChange >= settleMs)
            break;
        if (t >= timeoutMs)
            break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            break;
        }
    }
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    if (kept == 0 || overflow) {
        printf("page_ms=-1 frames=%d unpainted=0 unpainted_ms=-1 blank_max=0 rect=0x0+0+0 note=%s\n", kept,
               kept ? "too-many-frames" : "nothing-shown");
        return 1;
    }

    const Frame* last = &frames[kept - 1];
    uint32_t* scratch = malloc((size_t)last->w * last->h * 4);
    int page = -1, unpainted = 0;
    double unpaintedMs = -1, blankMax = 0;
    for (int k = 0; k < kept && page < 0; ++k) {
        double match, blank;
        compare(&frames[k], last, desk, s.w, &match, &blank, scratch);
        if (match >= kPageMatch) {
            page = k;
            break;
        }
        if (blank > blankMax)
            blankMax = blank;
        if (blank >= kBlankShare) {
            if (unpainted == 0)
                unpaintedMs = frames[k].ms;
            ++unpainted;
        }
    }
    if (keep) {
        mkdir(keep, 0755);
        for (int k = 0; k < kept; ++k)
            write_ppm(keep, k, &frames[k]);
    }
    printf("page_ms=%.1f frames=%d unpainted=%d unpainted_ms=%.1f blank_max=%.2f rect=%dx%d+%d+%d poll_ms=%.1f\n",
           page >= 0 ? frames[page].ms : -1.0, page >= 0 ? page : kept, unpainted, unpaintedMs, blankMax, last->w,
           last->h, last->x, last->y, grabs ? t / grabs : 0.0);
    return page >= 0 ? 0 : 1;
}
