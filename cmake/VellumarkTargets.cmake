# Compiler settings shared by every target of ours: warnings are errors, and the
# optional sanitizers. Third-party code never goes through this function.
function(vellumark_target_settings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX /permissive-)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                                 -Wshadow -Wnon-virtual-dtor -Wcast-align
                                                 -Woverloaded-virtual -Wformat=2)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
    if(VELLUMARK_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${VELLUMARK_SANITIZE}
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PRIVATE -fsanitize=${VELLUMARK_SANITIZE})
    endif()
endfunction()
