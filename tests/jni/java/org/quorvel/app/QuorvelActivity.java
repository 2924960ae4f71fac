package org.quorvel.app;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the host activity: the static methods the native core calls, with fixed screen
 * measures, and a share flow that records each post and answers through the native callbacks. A
 * post with a picture succeeds on the calling thread; one without is cancelled from a thread of
 * its own, as a real share sheet may do. The native core is loaded through this class, as an
 * activity loads it, so the core's load sees the class loader that holds the host's classes.
 */
public final class QuorvelActivity {
    public static final List<String> posts = new ArrayList<>();

    private QuorvelActivity() {}

    public static void loadCore(String path) {
        System.load(path);
    }

    public static float getDensity() {
        return 3.0f;
    }

    public static int getScreenWidth() {
        return 1080;
    }

    public static int getScreenHeight() {
        return 1920;
    }

    public static void postTwitter(String message, String imagePath) throws InterruptedException {
        posts.add(message + "|" + (imagePath == null ? "<null>" : imagePath));
        if (imagePath != null) {
            onShareTwitterSuccessfully();
            return;
        }
        Thread other = new Thread(QuorvelActivity::onShareTwitterCanceled);
        other.start();
        other.join();
    }

    private static native void onShareTwitterSuccessfully();

    private static native void onShareTwitterCanceled();
}
