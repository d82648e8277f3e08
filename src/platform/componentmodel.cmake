# The component-model adapter, the standard error display, the form loaded step (owner: navigation work).
