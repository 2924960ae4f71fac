package org.quorvel.app;

import java.util.ArrayList;
import java.util.List;

/** A stand-in for the host's ad module: records the maker-side interstitial calls. */
public final class QuorvelAdModule {
    public static final List<String> calls = new ArrayList<>();

    private QuorvelAdModule() {}

    public static void createInterstitial(String placementId, int option) {
        calls.add("create " + placementId + " " + option);
    }

    public static void showInterstitialView() {
        calls.add("show");
    }
}
