# Warnings for our own targets; third-party code is not built here.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VENTRIX_WERROR)
    add_compile_options(-Werror)
endif()
if(VENTRIX_SANITIZE)
    add_compile_options(-fsanitize=${VENTRIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${VENTRIX_SANITIZE})
endif()
