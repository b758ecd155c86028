# The page's folder, build-web/bin, is its installation: scripts/package.sh
# zips its four files with README and LICENSE, so nothing is installed from
# this build.
