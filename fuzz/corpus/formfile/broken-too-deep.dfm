object A0: T
  object A1: T
    object A2: T
      object A3: T
        object A4: T
          object A5: T
            object A6: T
              object A7: T
                object A8: T
                  object A9: T
                    object A10: T
                      object A11: T
                        object A12: T
                          object A13: T
                            object A14: T
                              object A15: T
                                object A16: T
                                  object A17: T
                                    object A18: T
                                      object A19: T
                                        object A20: T
                                          object A21: T
                                            object A22: T
                                              object A23: T
                                                object A24: T
                                                  object A25: T
                                                    object A26: T
                                                      object A27: T
                                                        object A28: T
                                                          object A29: T
                                                            object A30: T
                                                              object A31: T
                                                                object A32: T
                                                                  object A33: T
                                                                    object A34: T
                                                                      object A35: T
                                                                        object A36: T
                                                                          object A37: T
                                                                            object A38: T
                                                                              object A39: T
                                                                                object A40: T
                                                                                  object A41: T
                                                                                    object A42: T
                                                                                      object A43: T
                                                                                        object A44: T
                                                                                          object A45: T
                                                                                            object A46: T
                                                                                              object A47: T
                                                                                                object A48: T
                                                                                                  object A49: T
                                                                                                    object A50: T
                                                                                                      object A51: T
                                                                                                        object A52: T
                                                                                                          object A53: T
                                                                                                            object A54: T
                                                                                                              object A55: T
                                                                                                                object A56: T
                                                                                                                  object A57: T
                                                                                                                    object A58: T
                                                                                                                      object A59: T
                                                                                                                        object A60: T
                                                                                                                          object A61: T
                                                                                                                            object A62: T
                                                                                                                              object A63: T
                                                                                                                                object A64: T
                                                                                                                                  object A65: T
                                                                                                                                    object A66: T
                                                                                                                                      object A67: T
                                                                                                                                        object A68: T
                                                                                                                                          object A69: T
                                                                                                                                          end
                                                                                                                                        end
                                                                                                                                      end
                                                                                                                                    end
                                                                                                                                  end
                                                                                                                                end
                                                                                                                              end
                                                                                                                            end
                                                                                                                          end
                                                                                                                        end
                                                                                                                      end
                                                                                                                    end
                                                                                                                  end
                                                                                                                end
                                                                                                              end
                                                                                                            end
                                                                                                          end
                                                                                                        end
                                                                                                      end
                                                                                                    end
                                                                                                  end
                                                                                                end
                                                                                              end
                                                                                            end
                                                                                          end
                                                                                        end
                                                                                      end
                                                                                    end
                                                                                  end
                                                                                end
                                                                              end
                                                                            end
                                                                          end
                                                                        end
                                                                      end
                                                                    end
                                                                  end
                                                                end
                                                              end
                                                            end
                                                          end
                                                        end
                                                      end
                                                    end
                                                  end
                                                end
                                              end
                                            end
                                          end
                                        end
                                      end
                                    end
                                  end
                                end
                              end
                            end
                          end
                        end
                      end
                    end
                  end
                end
              end
            end
          end
        end
      end
    end
  end
end
