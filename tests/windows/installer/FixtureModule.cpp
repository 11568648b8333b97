// A module that only carries resources (fixture.rc): the tests load it as data.
int carriedFixtureModule() {
    return 0;
}
