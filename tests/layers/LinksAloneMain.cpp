// Linked with one layer taken whole and the layers below it; it only has to link.
int main() {
    return 0;
}
