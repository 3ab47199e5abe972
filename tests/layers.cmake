# Includes run one way through the layers (support -> protocol -> items, label -> sdk -> tools); the
# check fails on any include that climbs back up.
add_test(NAME include_layers COMMAND ${PROJECT_SOURCE_DIR}/scripts/check_layers.sh ${PROJECT_SOURCE_DIR})
